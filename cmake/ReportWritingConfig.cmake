# The installed library, as find_package(ReportWriting) gives it to a host: one target,
# ReportWriting::reportwriting, that carries the public headers, the C++20 requirement, the
# library's archives, the object file that registers its creatable classes (linked whole, so that
# CreateComponent finds them), and the libraries those link.
include(CMakeFindDependencyMacro)
find_dependency(pugixml)
find_dependency(Threads)
find_dependency(PNG)
find_dependency(JPEG)
find_dependency(GIF)
find_dependency(CURL)
include("${CMAKE_CURRENT_LIST_DIR}/ReportWritingTargets.cmake")
