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

} // namespace platform
