#pragma once

// Ownership of COM objects and of the thread's COM apartment, so that every
// path out of the SAPI engine releases exactly what it acquired.

#include <objbase.h>

#include <utility>

namespace vantrel::sapi {

// Holds one reference to a COM interface and releases it when dropped.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() { reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For the out-parameter of a creating call; drops what was held first.
  T** put() {
    reset();
    return &p_;
  }
  void** putVoid() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_ != nullptr)
      std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// CoInitialize on this thread for the object's life. A thread already in an
// apartment (OLE is initialised at start-up) still counts one more
// initialisation, which CoUninitialize balances; a refused one is not undone.
class ComApartment {
 public:
  ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComApartment() {
    if (initialised_)
      CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
};

// A string SAPI allocated for the caller, freed with CoTaskMemFree.
class CoTaskString {
 public:
  CoTaskString() = default;
  ~CoTaskString() { CoTaskMemFree(s_); }
  CoTaskString(const CoTaskString&) = delete;
  CoTaskString& operator=(const CoTaskString&) = delete;
  WCHAR** put() { return &s_; }
  const WCHAR* get() const { return s_; }

 private:
  WCHAR* s_ = nullptr;
};

}  // namespace vantrel::sapi
