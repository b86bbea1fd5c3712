#pragma once

// The application-wide objects (UrlList, RegTermApp, AppTextStrings, HttpConnection) are owned
// by the main window; everything else reaches them through one accessor each. A test installs
// its own instance for its duration with ScopedAppObject.
namespace platform {

template <class T> class AppObject {
public:
    static T* Get() { return instance; }
    static void Install(T* object) { instance = object; }

private:
    static inline T* instance = nullptr;
};

template <class T> class ScopedAppObject {
public:
    explicit ScopedAppObject(T& object) : previous(AppObject<T>::Get()) {
        AppObject<T>::Install(&object);
    }
    ~ScopedAppObject() { AppObject<T>::Install(previous); }
    ScopedAppObject(const ScopedAppObject&) = delete;
    ScopedAppObject& operator=(const ScopedAppObject&) = delete;

private:
    T* previous;
};

// The implementation of a seam in force: the one a test installed (ScopedAppObject, usually a
// member of the test double, so it is in force exactly while the double lives), else the
// program's own, made on first use.
template <class Interface, class ProgramImplementation> Interface& InForce() {
    if (Interface* installed = AppObject<Interface>::Get())
        return *installed;
    static ProgramImplementation program;
    return program;
}

} // namespace platform
