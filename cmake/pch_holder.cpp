// The one source of a precompiled header's holder library
// (cmake/precompiled_headers.cmake): the library exists to make the header.
