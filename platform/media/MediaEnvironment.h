#pragma once
// The process environment that the media framework reads. Apart from the
// framework itself, so that a program sets it before it starts threads
// without loading the framework.

class MediaEnvironment {
public:
    // Sets the ICY tag code page. Safe to call any number of times; call it
    // while the process has one thread (setenv beside another thread's
    // getenv is a data race).
    static void set();
};
