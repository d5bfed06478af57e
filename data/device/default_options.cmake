# Gives the installed demo device the options program's default speech speed (Sprakelspd 5), which
# the options program writes only when it creates the Option key itself; the installation creates
# that key first (with the user's name), so without this the speech server would read at its
# slowest speed. A value already set (by the user in the options program) is kept.
# Run as: cmake -DDEVICE=<device root> -P default_options.cmake
set(values "${DEVICE}/registry/HKLM/Software/Quilmera/Karavel/Option/values.reg")
if(NOT EXISTS "${values}")
  message(FATAL_ERROR "the demo device has no Option key: ${values}")
endif()
file(READ "${values}" text)
if(NOT text MATCHES "(^|\n)dword Sprakelspd ")
  file(APPEND "${values}" "dword Sprakelspd = 05000000 ; the options program's default speed\n")
endif()
