// Interface texts with their escape sequences.
#include "FuzzSupport.h"

#include "settings/AppTextStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::Text(data, size);
    const QString resolved = TAppTextStrings::ResolveEscapes(text);
    // Every backslash starts an escape and is consumed by it; an escape grows by one at most.
    FUZZ_CHECK(!resolved.contains(u'\\'));
    FUZZ_CHECK(resolved.size() <= text.size());
    if (!text.contains(u'\\'))
        FUZZ_CHECK(resolved == text);
    return 0;
}
