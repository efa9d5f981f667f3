/*
 * Passes an export request to the converter and collects the outcome in a report, either directly
 * or inside the command guard.
 */
#include "app/ExportRequest.h"

#include "app/AcAutoTransaction.h"
#include "base/ModuleResources.h"
#include "export/LumoraUtils.h"

ExportReport exportRequested(const ExportRequest& request)
{
    ExportReport report;
    if (request.selection.isEmpty())
        return report;
    // The converter gets a pointer into the local report, so what it records there is returned
    // even when the export fails.
    const ConversionOptions options{.writerClassName = request.writerClassName,
                                    .report = &report.conversion,
                                    .toStandardOutput = request.toStandardOutput};
    report.exported =
        LumoraUtils::convertEntities(request.selection, request.target.c_str(), options);
    if (report.exported)
        report.file = request.target;
    return report;
}

ExportReport runExportRequest(const ExportRequest& request)
{
    // Lives outside the body because the guard returns nothing and swallows exceptions; if the
    // export throws, the assignment is skipped and the caller gets this initial report, with
    // exported false.
    ExportReport report;
    runCommandBody(
        [&]
        {
            const CResourceScope resources;
            report = exportRequested(request);
            return report.exported;
        });
    return report;
}
