# One precompiled header for every target of the build, so the heavy Qt, QCoro, nlohmann and
# Boost headers are parsed once, not once per executable.
add_library(trovel_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(trovel_pch PUBLIC
  Qt6::Core Qt6::Network Qt6::Sql Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Pdf Qt6::PdfWidgets
  QCoro6::Core QCoro6::Network
  nlohmann_json::nlohmann_json Boost::headers)
target_compile_definitions(trovel_pch PUBLIC QT_NO_KEYWORDS)
target_compile_options(trovel_pch PUBLIC -Winvalid-pch)
# clang records the headers' times in the PCH and refuses it when they differ; ccache hands a
# fresh clone a PCH built from older files.
target_compile_options(trovel_pch PRIVATE $<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>)
# By its include folder, not its path: no compile command holds an absolute folder (ccache).
target_include_directories(trovel_pch PUBLIC ${CMAKE_CURRENT_LIST_DIR}/pch)
target_precompile_headers(trovel_pch PRIVATE
  <libstdcxx_tempbuf.h>
  <QtCore/QtCore>
  <QtNetwork/QtNetwork>
  <QtSql/QtSql>
  <QCoro/QCoroTask>
  <QCoro/QCoroNetworkReply>
  <QCoro/QCoroTimer>
  <QCoro/QCoroSignal>
  <nlohmann/json.hpp>
  <boost/multiprecision/cpp_int.hpp>
  <functional>
  <memory>
  <optional>
  <string>
  <vector>)

function(trovel_use_pch target)
  target_link_libraries(${target} PRIVATE trovel_pch)
  target_precompile_headers(${target} REUSE_FROM trovel_pch)
endfunction()

# The same first include for a target that cannot share the precompiled header.
function(trovel_quiet_libstdcxx target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
  target_compile_options(${target} PRIVATE -include libstdcxx_tempbuf.h)
endfunction()
