#include "Apps/ApiRecv.h"
#include "Apps/ApiRequest.h"

// Every request handler of the program, one registration line each. A handler lives in a
// file of its own area and is declared here beside its line.
void vnApiRegisterMethods(VelvaneApiRecv& recv)
{
    (void)recv;
    vnApiRegisterDataRequests(recv);
    vnApiRegisterAppRequests(recv);
    vnApiRegisterGuiRequests(recv);
}
