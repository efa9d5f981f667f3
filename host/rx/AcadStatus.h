#pragma once
// Status codes returned by host operations. The numbers are part of the host's binary interface:
// callers compare against them and other modules pass them on.

namespace Acad
{
enum ErrorStatus
{
    eOk = 0,
    eNotImplementedYet = 1,
    eNotApplicable = 2,
    eInvalidInput = 3,
    eOutOfMemory = 6,
    eBufferTooSmall = 7,
    eInvalidOpenState = 8,
    eNullHandle = 11,
    eUnknownHandle = 13,
    eNullObjectPointer = 15,
    eNullObjectId = 17,
    eNullEntityPointer = 20,
    eIllegalEntityType = 24,
    eKeyNotFound = 26,
    eInvalidKey = 28,
    eWasErased = 55,
    eDuplicateKey = 76,
    eNotThatKindOfClass = 85,
    eFileNotFound = 97,
    eNotOpenForRead = 82,
    eNotOpenForWrite = 83,
    eWasOpenForWrite = 80,
    eCreateFailed = 99,
    eFilerError = 159,
    eInvalidDxfCode = 118,
    eInetFileGenericError = 330,
    eWasOpenForRead = 81,
    // Numbers of the database family's stand-in; no caller depends on their values.
    eNotInDatabase = 401,
    eHadMultipleReaders = 402,
    eAtMaxReaders = 403,
    eDuplicateRecordName = 404,
    eInvalidExtents = 405,
    eRegappIdNotFound = 406,
    eInvalidSymbolTableName = 407,
    eInvalidIndex = 408,
    eWrongDatabase = 409,
    eNotOpen = 410,
    eAlreadyInDb = 411,
};
} // namespace Acad

namespace AcRx
{
// Result of AcRxObject::comparedTo.
enum Ordering
{
    kLessThan = -1,
    kEqual = 0,
    kGreaterThan = 1,
    kNotOrderable = 2,
};

// Results of an application's entry point.
enum AppRetCode
{
    kRetOK = 0,
    kRetError = 3,
};
} // namespace AcRx
