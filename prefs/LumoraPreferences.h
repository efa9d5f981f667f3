#pragma once
#include <string>

#include "host/rx/AcRxService.h"

// The export settings: one instance per process, published as the host service
// "LumoraPreferences" so that this module and any other can reach it.
//
// Lifecycle: registerService() creates the instance on first use (defaults, then the values stored
// in the current user's registry key) and counts a dependency; each unregisterService() removes
// one, and the last deletes the instance, which saves the settings. Calls made after deletion, or
// getInstance() before registration, stop the host through acrx_abort.
//
// Accessors store what they are given without validation; text getters return a pointer that
// stays valid until that setting next changes.
class LumoraPreferences : public AcRxService
{
  public:
    // The enumerations are held as 32-bit integers: a stored or given value outside the named ones
    // is kept as it is (each user of it decides how it acts), which needs the fixed underlying
    // type.
    enum CompressionType : int
    {
        kNoCompression = 0,
        kGzipCompression = 1,
        kGzipBestCompression = 2,
    };
    enum IndentType : int
    {
        kNoIndent = 0,
        kIndentSpaces = 1,
        kIndentTabs = 2,
    };
    enum ModelNameType : int
    {
        kModelNameFromDrawing = 0,
        kModelNameCustom = 1,
    };
    enum TransformationType : int
    {
        kTransformNone = 0,
        kTransformUcs = 1,
        kTransformExtents = 2,
    };
    // Parts of an entity's node name that follow the prefix (bits of entityNameFlags).
    enum EntityNameFlags
    {
        kEntityNameClass = 1,
        kEntityNameHandle = 2,
        kEntityNameLayer = 4,
        kEntityNameBlock = 8,
    };

    // The run-time class descriptor; null until rxInit() or a successful lookup in desc().
    static AcRxClass* gpDesc;

    LumoraPreferences(const LumoraPreferences& other);
    LumoraPreferences& operator=(const LumoraPreferences& other);

    static Acad::ErrorStatus registerService();
    // For the module's load-time step: a module loaded again into a process that kept its data
    // (this platform cannot always unmap a library) starts as a freshly loaded one, whose service
    // was never destroyed. Nothing while an instance lives.
    static void startModuleLoad();
    static void unregisterService();
    static LumoraPreferences* getInstance();

    static AcRxClass* desc();
    static LumoraPreferences* cast(const AcRxObject* object);
    static void rxInit();
    AcRxClass* isA() const override;

    const wchar_t* entityPrefix() const { return m_entityPrefix.c_str(); }
    void setEntityPrefix(const wchar_t* prefix);
    const wchar_t* lastDir() const { return m_lastDir.c_str(); }
    void setLastDir(const wchar_t* folder);
    const wchar_t* layerPrefix() const { return m_layerPrefix.c_str(); }
    void setLayerPrefix(const wchar_t* prefix);
    bool flipYZ() const { return m_flipYZ; }
    void setFlipYZ(bool flip) { m_flipYZ = flip; }
    bool includeHyperlinkInfo() const { return m_includeHyperlinkInfo; }
    void setIncludeHyperlinkInfo(bool include) { m_includeHyperlinkInfo = include; }
    bool isBackgroundEnabled() const { return m_isBackgroundEnabled; }
    void setIsBackgroundEnabled(bool enabled) { m_isBackgroundEnabled = enabled; }
    bool reuseMaterial() const { return m_reuseMaterial; }
    void setReuseMaterial(bool reuse) { m_reuseMaterial = reuse; }
    IndentType indentType() const { return m_indentType; }
    void setIndentType(IndentType type) { m_indentType = type; }
    CompressionType compression() const { return m_compression; }
    void setCompression(CompressionType type) { m_compression = type; }
    int indentSize() const { return m_indentSize; }
    void setIndentSize(int size) { m_indentSize = size; }
    // Radians.
    double creaseAngle() const { return m_creaseAngle; }
    void setCreaseAngle(double angleRadians) { m_creaseAngle = angleRadians; }
    TransformationType transformationType() const { return m_transformationType; }
    void setTransformationType(TransformationType type) { m_transformationType = type; }
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor) { m_scaleFactor = factor; }
    int decimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int places) { m_decimalPlaces = places; }
    bool saveDefaultViewpoint() const { return m_saveDefaultViewpoint; }
    void setSaveDefaultViewpoint(bool save) { m_saveDefaultViewpoint = save; }
    // The drawing's 2D content, each off unless asked for: lines and curves as wires, wide
    // polylines and solid hatches as faces, texts as text nodes.
    bool exportLines() const { return m_exportLines; }
    void setExportLines(bool exportLines) { m_exportLines = exportLines; }
    bool exportFills() const { return m_exportFills; }
    void setExportFills(bool exportFills) { m_exportFills = exportFills; }
    bool exportText() const { return m_exportText; }
    void setExportText(bool exportText) { m_exportText = exportText; }
    // No setters: these two change only through their registry values.
    bool saveStandardViewpoints() const { return m_saveStandardViewpoints; }
    bool saveViewsAsViewpoints() const { return m_saveViewsAsViewpoints; }
    // Colours: red in the low byte, then green, then blue.
    unsigned long groundColor() const { return m_groundColor; }
    void setGroundColor(unsigned long color) { m_groundColor = color; }
    unsigned long skyColor() const { return m_skyColor; }
    void setSkyColor(unsigned long color) { m_skyColor = color; }
    int defaultOptionsTab() const { return m_defaultOptionsTab; }
    void setDefaultOptionsTab(int tab) { m_defaultOptionsTab = tab; }
    int entityNameFlags() const { return m_entityNameFlags; }
    void setEntityNameFlags(int flags) { m_entityNameFlags = flags; }
    // Not stored: back to their defaults whenever the module loads.
    ModelNameType modelNameType() const { return m_modelNameType; }
    void setModelNameType(ModelNameType type) { m_modelNameType = type; }
    const wchar_t* customModelName() const { return m_customModelName.c_str(); }
    void setCustomModelName(const wchar_t* name);

  private:
    friend class LumoraPreferencesTestAccess;

    LumoraPreferences();
    ~LumoraPreferences() override;

    void load();
    void save();

    static LumoraPreferences* m_pInstance;
    static bool m_bWasAlreadyDestroyed;
    static const wchar_t* const m_lpName;

    std::wstring m_entityPrefix;
    std::wstring m_lastDir;
    std::wstring m_layerPrefix;
    bool m_flipYZ;
    bool m_includeHyperlinkInfo;
    bool m_isBackgroundEnabled;
    bool m_reuseMaterial;
    IndentType m_indentType;
    CompressionType m_compression;
    int m_indentSize;
    double m_creaseAngle;
    TransformationType m_transformationType;
    double m_scaleFactor;
    int m_decimalPlaces;
    bool m_saveDefaultViewpoint;
    bool m_saveStandardViewpoints;
    bool m_saveViewsAsViewpoints;
    bool m_exportLines;
    bool m_exportFills;
    bool m_exportText;
    unsigned long m_groundColor;
    unsigned long m_skyColor;
    int m_defaultOptionsTab;
    int m_entityNameFlags;
    ModelNameType m_modelNameType;
    std::wstring m_customModelName;
};
