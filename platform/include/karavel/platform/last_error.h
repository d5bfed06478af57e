#pragma once
// The calling thread's last error number, as the device keeps it: set by a failing call that says
// so (files.h: MoveFile; device_control.h), read by error reports (SystemErrorText, system_info.h).
namespace karavel::platform {

inline constexpr unsigned kErrorFileNotFound = 2;
inline constexpr unsigned kErrorPathNotFound = 3;
inline constexpr unsigned kErrorAccessDenied = 5;
inline constexpr unsigned kErrorWriteProtect = 19;
inline constexpr unsigned kErrorSharingViolation = 32;
inline constexpr unsigned kErrorNotSupported = 50;
inline constexpr unsigned kErrorDiskFull = 112;
inline constexpr unsigned kErrorAlreadyExists = 183;

unsigned GetLastError();
void SetLastError(unsigned error);

}  // namespace karavel::platform
