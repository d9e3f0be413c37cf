/*
 * Marks plug-in functions as exported while building the library and as imported for its users.
 */
#pragma once

#if defined(_WIN32)
#if defined(TROVEL_PLUGIN_BUILDING)
#define TROVEL_PLUGIN_API __declspec(dllexport)
#else
#define TROVEL_PLUGIN_API __declspec(dllimport)
#endif
#else
#define TROVEL_PLUGIN_API __attribute__((visibility("default")))
#endif
