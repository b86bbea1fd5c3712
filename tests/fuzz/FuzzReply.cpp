// A reply page through the conversion into lines, the status block and the typed accessors;
// read as UTF-8 in place, it gives the same lines.
#include "FuzzSupport.h"

#include "comms/HttpConnection.h"
#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = fuzz::Text(data, size);
    THttpBaseConnection connection;
    // Read from a shared page or converted in its own buffer, the text is the same.
    const QString text = HtmlToText(page);
    FUZZ_CHECK(HtmlToText(QString(page.constData(), page.size())) == text);
    connection.Replies.SetText(text);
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

    // The same page as the connection reads it when it comes as UTF-8: in place, a part at a
    // time while it arrives. It must give the very same lines.
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.isValidUtf8()) {
        TBaseStringList inPlace;
        TBaseStringList::TPageBuilder builder;
        builder.Read(bytes.first(bytes.size() / 3));
        builder.Read(bytes.first(bytes.size() / 2));
        builder.Finish(bytes.toByteArray(), inPlace);
        FUZZ_CHECK(inPlace.Lines() == reply.Lines());
        for (int i = 0; i < lines; ++i)
            FUZZ_CHECK(inPlace.IndexOfName(reply.Names(i)) == reply.IndexOfName(reply.Names(i)));
    }
    return 0;
}
