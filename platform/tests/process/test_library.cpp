// A library the library-loading tests load by its deliverable name "PlatformTestLib.dll".
extern "C" int PlatformTestAnswer() { return 42; }
