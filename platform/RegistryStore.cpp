/*
 * Maps a value's data to its registry type and hands out the store that registry objects use by
 * default.
 */
#include "platform/RegistryStore.h"

#include "platform/AppObject.h"
#include "platform/SqliteRegistryStore.h"

namespace platform {

TRegDataType DataTypeOf(const TRegData& data) {
    switch (data.index()) {
    case 0:
        return TRegDataType::String;
    case 1:
        return TRegDataType::Integer;
    default:
        return TRegDataType::Binary;
    }
}

TRegistryStore& RegistryStore() {
    if (TRegistryStore* installed = AppObject<TRegistryStore>::Get())
        return *installed;
    // Built by the first call that finds no installed store, so a test that installs its own
    // beforehand never opens the user's file.
    static TSqliteRegistryStore user(TSqliteRegistryStore::DefaultPath());
    return user;
}

} // namespace platform
