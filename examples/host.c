/*
 * A small point-of-sale host in C: opens a shop database through libvandrel, sets the
 * regional settings, and runs the item and SAF-T exports the way the till's host does.
 *
 *   host DATABASE HOSTDIR OUTDIR
 *
 * DATABASE is a connection string ("sqlite:shop.db" or "odbc:..."), HOSTDIR the host
 * directory with tembra.ini and EXPORT/, OUTDIR where items.txt and saft.xml are written.
 * Build against an installed library:
 *   cc host.c $(pkg-config --cflags --libs vandrel) -o host
 */
#include <stdio.h>
#include <string.h>

#include <vandrel/vandrel.h>

/* The entry points return nothing: a failure is read back from the library. An export that
 * stopped with a message of its own has shown it already and passes no error on. */
static int failed(const char* what) {
    if (!VandrelLastCallFailed()) return 0;
    if (VandrelLastErrorKind() == VANDREL_ERROR_NONE)
        fprintf(stderr, "%s stopped (its message has been shown)\n", what);
    else
        fprintf(stderr, "%s failed (kind %d): %s\n", what, (int)VandrelLastErrorKind(),
                VandrelLastErrorMessage());
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s DATABASE HOSTDIR OUTDIR\n", argv[0]);
        return 2;
    }
    const char* database = argv[1];
    const char* hostDirectory = argv[2];
    const char* outDirectory = argv[3];

    printf("libvandrel %s\n", VandrelVersion());
    VandrelSession* session = VandrelOpenSession(database);
    if (session == NULL) {
        failed("opening the database");
        return 1;
    }

    /* A till without a display: progress and messages on the terminal. */
    VandrelSetUserInterface(VANDREL_UI_CONSOLE);

    /* Swedish settings, written out as a host would take them from its own configuration. */
    VandrelRegionalSettings regional;
    VandrelGetRegionalSettings(&regional);
    regional.decimalSeparator = ',';
    regional.thousandSeparator = ' ';
    regional.dateSeparator = '-';
    regional.timeSeparator = ':';
    strcpy(regional.shortDateFormat, "yyyy/mm/dd");
    VandrelSetRegionalSettings(&regional);
    if (failed("setting the regional settings")) return 1;

    char itemsPath[4096];
    char saftPath[4096];
    snprintf(itemsPath, sizeof itemsPath, "%s/items.txt", outDirectory);
    snprintf(saftPath, sizeof saftPath, "%s/saft.xml", outDirectory);

    int status = 0;
    ExportItems(0, session, hostDirectory, "ARTIKLAR", itemsPath);
    if (failed("ExportItems")) status = 1;
    ExportSAFT(0, session, NULL, "2024-01-01", "2024-12-31", saftPath);
    if (failed("ExportSAFT")) status = 1;

    VandrelCloseSession(session);
    if (status == 0) printf("wrote %s and %s\n", itemsPath, saftPath);
    return status;
}
