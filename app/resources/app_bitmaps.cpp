// The application's bitmap resources are embedded into this library (see
// CMakeLists.txt); nothing else lives here.
