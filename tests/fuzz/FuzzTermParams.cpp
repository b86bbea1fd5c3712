// A "TERMPARAMS" reply stored into the settings store, which must stay readable afterwards.
#include "FuzzSupport.h"

#include "foundation/TextUtils.h"
#include "platform/Registry.h"
#include "settings/ParamBaseClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Environment& env = fuzz::Environment::Get();
    TParamBaseClass params;
    params.ParamList.SetText(HtmlToText(fuzz::Text(data, size)));
    params.StoreTermParams();

    // Everything stored reads back with its type, and the getters give sane values.
    FUZZ_CHECK(env.store->IsOpen());
    for (const char* key : {"Parameters", "Printers", "Data"}) {
        const QString path = QStringLiteral("SOFTWARE\\MerrowApps\\Kalvio\\") + QLatin1String(key);
        for (const QString& name : env.store->ValueNames(path))
            FUZZ_CHECK(env.store->ReadValue(path, name).has_value());
    }
    const int folds = env.settings->GetMaxFolds();
    FUZZ_CHECK(folds == 10 || env.settings->ReadParam(QStringLiteral("MAXFOLD_PARAM")).size() > 0);
    env.settings->GetMinStake();
    env.settings->GetStakeTaxFraction();
    for (int n = 1; n <= 12; ++n)
        env.settings->IsFeatureOff(n);
    return 0;
}
