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
    eNoActiveTransactions = 412,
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

// The messages the host sends to an application's entry point.
enum AppMsgCode
{
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
};
} // namespace AcRx
