#pragma once

class AcRxClass;
class AcRxObject;

// The run-time class of one scene writer of this folder, registered under its own name with the
// parent "CstImpStreamVrml" and a factory, in the pattern every class of the module follows: the
// descriptor is looked up by name and remembered while the dictionary holds it; registering it
// again does nothing; another object under the name stops the host with "Class mismatch".
class WriterClass
{
  public:
    using Factory = AcRxObject* (*)();
    WriterClass(const wchar_t* name, Factory factory) : m_name(name), m_factory(factory) {}

    AcRxClass* desc();
    // True when `object`'s class derives from this one.
    bool isKindOf(const AcRxObject* object);
    void rxInit();
    void rxUninit();

  private:
    AcRxObject* registeredEntry() const;

    const wchar_t* m_name;
    Factory m_factory;
    AcRxClass* m_desc = nullptr;
    AcRxClass* m_registeredHere = nullptr;
};
