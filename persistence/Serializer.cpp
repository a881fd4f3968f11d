/*
 * Base serializer bodies that refuse to start a save or a load, report no file mask and name the
 * format as bad. A serializer overrides only the steps its format supports.
 */
#include "persistence/Serializer.h"

bool QTE_Serializer::StartSerializing(const char*)
{
    return false;
}

void QTE_Serializer::SetDataType(int) {}

void QTE_Serializer::WriteData(void*, uint32_t) {}

bool QTE_Serializer::EndSerializing()
{
    return true;
}

bool QTE_Serializer::StartDeSerializing(const char*)
{
    return false;
}

void QTE_Serializer::ReadData(QTE_SerializerHelperInterface*) {}

void QTE_Serializer::EndDeSerializing() {}

const char* QTE_Serializer::GetFileMask()
{
    return "none";
}

const char* QTE_Serializer::GetFormatName()
{
    return "Bad format";
}

uint32_t QTE_Serializer::GetUID()
{
    return 0;
}

void QTE_Serializer::SetDocument(QTE_Document*) {}

// -1 has every bit set, so a caller testing QTE_SERIALIZER_CAN_SAVE or QTE_SERIALIZER_CAN_LOAD
// finds both bits present.
int QTE_Serializer::GetCaps()
{
    return -1;
}
