// A reply page through the conversion into lines, the status block and the typed accessors.
#include "FuzzSupport.h"

#include "comms/HttpConnection.h"
#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = fuzz::Text(data, size);
    THttpBaseConnection connection;
    connection.Replies.SetText(HtmlToText(page));
    connection.ConnectStatus.Parse(connection.Replies);
    const int result = connection.ResultCode();
    FUZZ_CHECK(result == 0 || result == 103 || result == 1108);
    FUZZ_CHECK((connection.ConnectStatus.Status == 0) == (result == 0));

    const TBaseStringList& reply = connection.Replies;
    FUZZ_CHECK(reply.ItemCount() >= 0 && reply.ItemCount() <= reply.Count());
    const int lines = std::min(reply.Count(), 200);
    for (int i = 0; i < lines; ++i) {
        FUZZ_CHECK(fuzz::IsTrimmed(reply.GetLine(i)));
        const QString name = reply.Names(i);
        if (name.isEmpty())
            continue;
        // The first line with a name answers for it, whatever the letter case asked.
        FUZZ_CHECK(reply.IndexOfName(name) <= i);
        bool ascii = true;
        for (const QChar c : name)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            FUZZ_CHECK(reply.IndexOfName(name.toUpper()) == reply.IndexOfName(name.toLower()));
        FUZZ_CHECK(fuzz::IsTrimmed(reply.GetString(name)));
        reply.GetInt(name);
        reply.GetFloat(name);
    }
    for (int i = 0; i < 3; ++i) {
        FUZZ_CHECK(fuzz::IsTrimmed(reply.GetString(QStringLiteral("ODDS"), i, i)));
        reply.GetOdds(i, 0, i + 1);
    }
    FUZZ_CHECK(connection.ReplyText().size() >= reply.Count() * 2);
    return 0;
}
