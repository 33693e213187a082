// A loadable module that lacks the platform engine's entry, as a stale or
// foreign file in the engine's place would.

extern "C" __attribute__((visibility("default"))) int vantrel_not_the_entry() {
  return 0;
}
