// A shared library without the component entry point.
extern "C" __attribute__((visibility("default"))) int not_a_component_entry() { return 1; }
