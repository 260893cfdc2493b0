# Warnings, the compiler cache, the linker and the precompiled header.

# Records are filled with designated initialisers that name only what differs from the defaults.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -pipe)
add_compile_definitions(QT_NO_KEYWORDS)

find_program(CCACHE ccache)
if(CCACHE)
    # Paths are made relative to the checkout, so that a second checkout builds from the first one's cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# The widgets come in with the controls' headers, which nearly every screen includes: precompiled, they take a
# fifth to a quarter off the compile time of a screen.
set(TAVREL_PRECOMPILED
    <algorithm> <any> <array> <functional> <map> <memory> <optional> <set> <string_view> <unordered_map> <variant>
    <vector> <QByteArray> <QColor> <QDateTime> <QFont> <QHash> <QIcon> <QKeySequence> <QMap> <QPointer> <QSet>
    <QString> <QStringList> <QVariant> <QWidget> <QAbstractItemView> <QCheckBox> <QComboBox> <QLabel> <QLineEdit>
    <QListWidget> <QPlainTextEdit> <QPushButton> <QStackedWidget> <QTabWidget> <QTableView> <QToolButton>)

# A target that exists only to own a precompiled header, which other targets reuse.
function(tavrel_precompiled_header name)
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "\n")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    target_precompile_headers(${name} PRIVATE ${TAVREL_PRECOMPILED} ${ARGN})

    # GCC never writes the same precompiled header twice, so ccache is told what it was made from instead.
    set(own_header ${CMAKE_SOURCE_DIR}/tests/support/printers.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${own_header})
    file(MD5 ${own_header} own)
    file(CONFIGURE OUTPUT CMakeFiles/${name}.dir/cmake_pch.hxx.gch.sum CONTENT
         "${TAVREL_PRECOMPILED} ${ARGN} ${own} ${Qt6_VERSION} ${GTest_VERSION} ${CMAKE_CXX_COMPILER_VERSION}\n")
endfunction()
