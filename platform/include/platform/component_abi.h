#ifndef PLATFORM_COMPONENT_ABI_H
#define PLATFORM_COMPONENT_ABI_H
/*
 * The plain C interface between the layer and a component library: a shared library that makes
 * automation objects of one or more named classes, loaded at run time with
 * registerComponentLibrary() (platform/automation.h).
 *
 * A component exports one function, named by ZX_COMPONENT_ENTRY:
 *
 *     const ZxComponent* zx_component_entry(uint32_t hostVersion);
 *
 * It answers its description when it speaks hostVersion (ZX_COMPONENT_VERSION), else null. The
 * description and the class names it points to live as long as the library is loaded (the layer
 * never unloads a component).
 *
 * Objects: create() makes a new object of a class it names (null: refused), invoke() calls a
 * member by number, destroy() frees the object when the last holder lets go. Arguments and the
 * result are ZxValue: empty, a 64-bit integer, a real or a UTF-8 or code page 936 text with its
 * length (the component and its caller agree which). The result goes through the sink the caller
 * passes, during the call; what a text points to is valid only for that call of the sink.
 *
 * Rules for a component: no C++ exception and no signal leaves an entry point; invoke() may be
 * called on one object from several threads at once, and the component serialises it.
 *
 * Thread rule: any thread. The layer calls the entry point on the thread that registers
 * the library; create(), invoke() and destroy() come on whichever thread makes, calls or lets go
 * of an object (the console's reading workers among them).
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZX_COMPONENT_VERSION 1u
#define ZX_COMPONENT_ENTRY "zx_component_entry"

typedef enum ZxValueKind {
    ZX_VALUE_EMPTY = 0,
    ZX_VALUE_INTEGER = 1,
    ZX_VALUE_REAL = 2,
    ZX_VALUE_TEXT = 3
} ZxValueKind;

typedef struct ZxValue {
    int32_t kind; /* a ZxValueKind */
    int64_t integer;
    double real;
    const char* text; /* not terminated; textLength bytes */
    size_t textLength;
} ZxValue;

typedef struct ZxObject ZxObject; /* the component's own */

/* Receives the result of invoke(); called at most once, before invoke() returns. */
typedef void (*ZxResultSink)(void* context, const ZxValue* result);

/* What invoke() answers. */
#define ZX_INVOKE_DONE 0
#define ZX_INVOKE_NO_SUCH_MEMBER 1
#define ZX_INVOKE_FAILED 2

typedef struct ZxComponent {
    uint32_t version; /* ZX_COMPONENT_VERSION */
    uint32_t classCount;
    const char* const* classNames; /* classCount names */
    ZxObject* (*create)(const char* className);
    int (*invoke)(ZxObject* object, int32_t member, const ZxValue* args, size_t argCount, ZxResultSink sink,
                  void* sinkContext);
    void (*destroy)(ZxObject* object);
} ZxComponent;

typedef const ZxComponent* (*ZxComponentEntry)(uint32_t hostVersion);

#ifdef __cplusplus
}
#endif

#endif /* PLATFORM_COMPONENT_ABI_H */
