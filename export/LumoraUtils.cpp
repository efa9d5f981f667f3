#include "export/LumoraUtils.h"

#include <charconv>
#include <memory>
#include <new>
#include <vector>

#include "capture/CstStreamVrml.h"
#include "capture/CstStreamVrmlParts.h"
#include "export/CExportProgress.h"
#include "export/COpenedEntities.h"
#include "export/ConversionTally.h"
#include "export/ExportTransforms.h"
#include "export/ModelName.h"
#include "formats/ExportFormat.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbHandle.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/ed/acutPrintf.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/win/File.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/ExportBreak.h"

namespace
{
// A new writer of the registered class `className`; null when the class is not registered, has
// no factory or makes something that is no scene writer.
CstImpStreamVrml* createWriter(const wchar_t* className)
{
    // Each lookup may give null, and the casts pass null on, so one test at the end covers a
    // missing dictionary, class or factory as well as an object of the wrong kind.
    AcRxDictionary* classes = acrxClassDictionary();
    const AcRxClass* writerClass = classes ? AcRxClass::cast(classes->at(className)) : nullptr;
    AcRxObject* object = writerClass ? writerClass->create() : nullptr;
    CstImpStreamVrml* writer = CstImpStreamVrml::cast(object);
    // An object that is no scene writer is still owned here and must be freed; deleting null does
    // nothing.
    if (writer == nullptr)
        delete object;
    return writer;
}

void printNotConverted(AcDbObjectId id)
{
    wchar_t handle[AcDbHandle::kStrSiz];
    id.handle().getIntoAsciiBuffer(handle);
    acutPrintf(L"\nError while converting entity. Entity handle: %s", handle);
}

// Whether `fileName` is the drawing being exported (the same file under any name): writing it
// would replace the drawing with its scene.
bool isDrawingFile(const wchar_t* fileName)
{
    AcDbDatabase* database = acdbCurDwg();
    const wchar_t* drawing = nullptr;
    return database != nullptr && database->getFilename(drawing) == Acad::eOk &&
           drawing != nullptr && *drawing != L'\0' && isSameFile(fileName, drawing);
}

void printUnusableScale(double scaleFactor)
{
    char digits[32];
    // to_chars writes no terminating null, so the returned end bounds the text. The shortest form
    // of any double fits in 32 characters, and "nan" and "inf" are written as words.
    const auto end = std::to_chars(digits, digits + sizeof digits, scaleFactor).ptr;
    const std::wstring text(digits, end);
    acutPrintf(L"\nThe scale factor %s (setting scaleFactor) cannot be used; the geometry is "
               L"exported unscaled.",
               text.c_str());
}

// The scaling, when the setting asks for one, then the coordinate system: the stream applies the
// matrix pushed last first, so the scaling acts about the new origin.
void pushTransforms(CstStreamVrml& stream, const COpenedEntities& entities,
                    ConversionReport& report)
{
    const LumoraPreferences* preferences = LumoraPreferences::getInstance();
    AcGeMatrix3d scaling;
    if (exportScaling(preferences->scaleFactor(), scaling))
        stream.pushXform(scaling);
    else if (isUnusableScaleFactor(preferences->scaleFactor()))
    {
        report.scaleFactorIgnored = true;
        printUnusableScale(preferences->scaleFactor());
    }
    stream.pushXform(exportCoordinateSystem(preferences->transformationType(), entities.entities(),
                                            acdbCurDwg()));
    stream.setFlatContent({.wires = preferences->exportLines(),
                           .fills = preferences->exportFills(),
                           .text = preferences->exportText()});
}

void streamEntities(CstStreamVrml& stream, const AcArray<AcDbObjectId>& ids,
                    const COpenedEntities& entities, CExportProgress& progress,
                    ConversionReport& report)
{
    std::vector<AcDbEntity*> opened;
    opened.reserve(static_cast<std::size_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i)
    {
        if (AcDbEntity* entity = entities.at(i))
            opened.push_back(entity);
        else
        {
            printNotConverted(ids[i]);
            ++report.idsNotConverted;
        }
    }
    if (isExportBreakRequested())
        return;
    // When the meshes are made again while the file is written, the write is the larger part of
    // the work: the capture, which only counts then, takes the first fifth of the meter.
    constexpr double kCountingShare = 0.2;
    const bool remade = remakesMeshesWhileWriting(stream, opened.size());
    if (remade)
        progress.shareWithWrite(kCountingShare);
    report.entitiesStreamed = streamInParts(stream, opened,
                                            [&progress](std::size_t count)
                                            {
                                                progress.step(count);
                                                return !isExportBreakRequested();
                                            });
    if (CstImpStreamVrml* writer = stream.writer(); remade && writer != nullptr)
    {
        const auto meshes = static_cast<std::size_t>(writer->meshCount());
        writer->setWriteProgress([&progress, meshes](std::size_t written)
                                 { progress.writeStep(written, meshes); });
    }
}
} // namespace

bool LumoraUtils::convertEntities(const AcArray<AcDbObjectId>& ids, const wchar_t* fileName)
{
    return convertEntities(ids, fileName, ConversionOptions{});
}

bool LumoraUtils::convertEntities(const AcArray<AcDbObjectId>& ids, const wchar_t* fileName,
                                  const ConversionOptions& options)
{
    ConversionReport scratch;
    ConversionReport& report = options.report ? *options.report : scratch;
    report = ConversionReport{};
    try
    {
        return convert(ids, fileName, options, report);
    }
    catch (const std::bad_alloc&)
    {
        // Everything the export held is freed by now: its work file is removed and the former
        // file stays as it was.
        report.outOfMemory = true;
        acutPrintf(L"\nNot enough memory to export the selection; nothing was written and the "
                   L"former file is kept.");
        return false;
    }
}

bool LumoraUtils::convert(const AcArray<AcDbObjectId>& ids, const wchar_t* fileName,
                          const ConversionOptions& options, ConversionReport& report)
{
    auto stream = std::make_unique<CstStreamVrml>(acdbCurDwg());
    // Without a writer asked for, the file name's extension picks the format; a .wrl (or any
    // other name) keeps the capture stream's own VRML writer.
    const wchar_t* writerClassName = options.writerClassName;
    if (writerClassName == nullptr && fileName != nullptr)
        writerClassName = exportFormatInfo(exportFormatOfPath(fileName)).writerClass;
    report.writerClassName = writerClassName != nullptr ? writerClassName : L"CstImpStreamVrml";
    if (writerClassName != nullptr)
    {
        CstImpStreamVrml* writer = createWriter(writerClassName);
        if (writer == nullptr)
        {
            report.writerClassMissing = true;
            return false;
        }
        stream->setWriter(writer);
    }
    if (ids.isEmpty() || fileName == nullptr)
        return false;
    if (isDrawingFile(fileName))
    {
        report.targetIsDrawing = true;
        acutPrintf(
            L"\nThe VRML file would replace the drawing being exported; choose another name.");
        return false;
    }

    if (options.toStandardOutput && stream->writer() != nullptr)
        stream->writer()->setOutput(CstImpStreamVrml::Output::kStandardOutput);
    stream->setModelName(exportModelName().c_str());
    COpenedEntities entities(ids);
    pushTransforms(*stream, entities, report);
    CExportProgress progress(ids.length());
    beginExportBreakWatch();
    streamEntities(*stream, ids, entities, progress, report);
    // The entities stay open for read until the file is written, so that nothing changes them
    // while the export runs.
    const bool result = !isExportBreakRequested() && stream->write(fileName);
    if (stream->writer() != nullptr)
        stream->writer()->setWriteProgress(nullptr); // it refers to the meter, which goes first
    tallyConversion(*stream, report);
    // A break asked for once the file was in place came too late to stop anything.
    report.cancelled = !result && isExportBreakRequested();
    if (result)
        beginExportBreakWatch();
    if (report.cancelled)
        acutPrintf(
            L"\nThe export was broken off; nothing was written and the former file is kept.");
    entities.closeAll();
    progress.restore();
    return result;
}
