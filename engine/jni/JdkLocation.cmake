# Finds the JDK for jni.h (game library, launcher) and javac (host classes). When JAVA_HOME is not
# set, the JDK is the one behind the javac on PATH, so jni.h, libjvm and javac agree.
if(NOT DEFINED ENV{JAVA_HOME})
  find_package(Java COMPONENTS Development QUIET)
  if(Java_JAVAC_EXECUTABLE)
    file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" _vellamoor_javac)
    cmake_path(GET _vellamoor_javac PARENT_PATH _vellamoor_jdk_bin)
    cmake_path(GET _vellamoor_jdk_bin PARENT_PATH _vellamoor_jdk)
    set(ENV{JAVA_HOME} "${_vellamoor_jdk}")
  endif()
endif()
find_package(JNI COMPONENTS JVM QUIET)
