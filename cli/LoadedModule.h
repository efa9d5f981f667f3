#pragma once
#include <string>

// The module loaded as the host loads it (the host's commands registered first), and unloaded at
// the end, which saves the settings; drawings left open are closed first.
class LoadedModule
{
  public:
    LoadedModule() = default;
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // False with `error` when the module is not installed or does not load.
    bool load(std::string& error);

  private:
    bool m_loaded = false;
};
