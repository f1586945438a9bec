<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>FrmUploadInfo</name>
    <message>
        <source>Kestrova : Upload Files</source>
        <translation>Kestrova : Dateien hochladen</translation>
    </message>
    <message>
        <source>Remote Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>User Id</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Remote Directory</source>
        <translation>Ordner auf dem Server</translation>
    </message>
    <message>
        <source>Trusted CA File</source>
        <translation>Vertrauenswürdige Zertifizierungsstelle</translation>
    </message>
    <message>
        <source>Key File</source>
        <translation>Schlüsseldatei</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>File or Folder Name</source>
        <translation>Datei- oder Ordnername</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Folders</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Server File</source>
        <translation>Datei auf dem Server</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Only changed files</source>
        <translation>Nur geänderte Dateien</translation>
    </message>
    <message>
        <source>Delete files gone from my computer</source>
        <translation>Auf meinem Computer gelöschte Dateien auch auf dem Server löschen</translation>
    </message>
    <message>
        <source>Uploading Status</source>
        <translation>Status des Hochladens</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Upload All</source>
        <translation>Alle hochladen</translation>
    </message>
    <message>
        <source>Upload Selected</source>
        <translation>Auswahl hochladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Files and folders to upload</source>
        <translation>Hochzuladende Dateien und Ordner</translation>
    </message>
    <message>
        <source>What the upload will do</source>
        <translation>Was beim Hochladen geschieht</translation>
    </message>
    <message>
        <source>ftp.example.com, ftpes://host, ftps://host, sftp://host or davs://host/folder</source>
        <translation>ftp.example.com, ftpes://host, ftps://host, sftp://host oder davs://host/ordner</translation>
    </message>
    <message>
        <source>How many files go at once, from 1 to 8 (empty: 2, or 4 for object storage). Shared hosts often allow 2.</source>
        <translation>Wie viele Dateien gleichzeitig übertragen werden, von 1 bis 8 (leer: 2, beim Objektspeicher 4). Viele Webhoster erlauben 2.</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>Endpunkt</translation>
    </message>
    <message>
        <source>Empty: AWS S3 for the region</source>
        <translation>Leer: AWS S3 für die Region</translation>
    </message>
    <message>
        <source>The storage&apos;s address for s3:// buckets, such as https://ACCOUNT.r2.cloudflarestorage.com or https://s3.eu-central-003.backblazeb2.com; empty for AWS S3.</source>
        <translation>Die Adresse des Speichers für s3://-Buckets, etwa https://KONTO.r2.cloudflarestorage.com oder https://s3.eu-central-003.backblazeb2.com; leer für AWS S3.</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>The bucket&apos;s region, such as eu-central-1 (empty: us-east-1); auto for Cloudflare R2.</source>
        <translation>Die Region des Buckets, etwa eu-central-1 (leer: us-east-1); auto für Cloudflare R2.</translation>
    </message>
    <message>
        <source>Optional for sftp:// and git over SSH: a private key to log in with, such as ~/.ssh/id_ed25519</source>
        <translation>Optional für sftp:// und Git über SSH: ein privater Schlüssel für die Anmeldung, etwa ~/.ssh/id_ed25519</translation>
    </message>
    <message>
        <source>Branch</source>
        <translation>Zweig</translation>
    </message>
    <message>
        <source>The branch of the git repository that serves the page (empty: gh-pages); the remote directory is a folder inside it.</source>
        <translation>Der Zweig des Git-Repositorys, der die Seite ausliefert (leer: gh-pages); der Ordner auf dem Server ist ein Ordner darin.</translation>
    </message>
    <message>
        <source>Optional: a PEM certificate authority to trust for ftpes://, ftps:// and git over https://</source>
        <translation>Optional: eine Zertifizierungsstelle (PEM-Datei), der bei ftpes://, ftps:// und Git über https:// vertraut wird</translation>
    </message>
</context>
<context>
    <name>UploadFailures</name>
    <message>
        <source>the folder the login starts in</source>
        <translation>dem Ordner, in dem die Anmeldung beginnt</translation>
    </message>
    <message>
        <source>A folder in the queue, or one inside it, holds no files of its own, so the upload of its folders stopped there: add the folders that hold files to the queue instead, or remove the empty one.</source>
        <translation>Ein Ordner in der Liste oder ein Ordner darin enthält selbst keine Dateien, deshalb endete das Hochladen seiner Ordner dort: Nehmen Sie stattdessen die Ordner mit Dateien in die Liste auf, oder entfernen Sie den leeren Ordner.</translation>
    </message>
    <message>
        <source>The server closed the connection, as servers do when they are busy or when a login opens too many connections: set Connections to 1, or try again later.</source>
        <translation>Der Server hat die Verbindung beendet, wie Server es tun, wenn sie ausgelastet sind oder eine Anmeldung zu viele Verbindungen öffnet: Stellen Sie „Verbindungen“ auf 1, oder versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>The server does not understand a command the upload needs: ask the server&apos;s administrator, with the details below.</source>
        <translation>Der Server versteht einen Befehl nicht, den das Hochladen braucht: Wenden Sie sich mit den Details unten an den Administrator des Servers.</translation>
    </message>
    <message>
        <source>The server has no room left in %1: free some space there, or ask your host for more.</source>
        <translation>Der Server hat keinen Platz mehr in %1: Schaffen Sie dort Platz, oder bitten Sie Ihren Anbieter um mehr.</translation>
    </message>
    <message>
        <source>The server could not do it just now, a passing fault on its side: try again later.</source>
        <translation>Der Server konnte das wegen einer vorübergehenden Störung auf seiner Seite gerade nicht ausführen: Versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>The server refused to write into %1: check that this login may write there.</source>
        <translation>Der Server verweigert das Schreiben in %1: Prüfen Sie, ob diese Anmeldung dort schreiben darf.</translation>
    </message>
    <message>
        <source>The server refused to delete files in %1: check that this login may delete there.</source>
        <translation>Der Server verweigert das Löschen von Dateien in %1: Prüfen Sie, ob diese Anmeldung dort löschen darf.</translation>
    </message>
    <message>
        <source>The server refused the login: check the user name and password.</source>
        <translation>Der Server hat die Anmeldung abgelehnt: Prüfen Sie Benutzername und Passwort.</translation>
    </message>
    <message>
        <source>The server refused a step of the upload: ask the server&apos;s administrator what its answer in the details below means.</source>
        <translation>Der Server hat einen Schritt des Hochladens abgelehnt: Fragen Sie den Administrator des Servers, was seine Antwort in den Details unten bedeutet.</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>Nicht gesendet: %1</translation>
    </message>
    <message>
        <source>Not deleted: %1</source>
        <translation>Nicht gelöscht: %1</translation>
    </message>
    <message>
        <source>Error Msg: </source>
        <translation>Fehlermeldung: </translation>
    </message>
    <message>
        <source>Procedure: </source>
        <translation>Vorgang: </translation>
    </message>
    <message>
        <source>Error Source: </source>
        <translation>Fehlerquelle: </translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>Beschreibung: </translation>
    </message>
    <message>
        <source>The server reports a missing folder at %1: check the Remote Directory.</source>
        <translation>Der Server meldet einen fehlenden Ordner bei %1: Prüfen Sie „Ordner auf dem Server“.</translation>
    </message>
    <message>
        <source>The server would not open %1: check the Remote Directory, and that this login may use that folder.</source>
        <translation>Der Server verweigert den Zugang zu %1: Prüfen Sie „Ordner auf dem Server“ und ob diese Anmeldung den Ordner benutzen darf.</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>File: %1 to %2</source>
        <translation>Datei: %1 nach %2</translation>
    </message>
</context>
<context>
    <name>WidgetEditorDialogs</name>
    <message>
        <source>Page Background Colour</source>
        <translation>Hintergrundfarbe der Seite</translation>
    </message>
    <message>
        <source>Insert Picture</source>
        <translation>Bild einfügen</translation>
    </message>
</context>
<context>
    <name>WidgetWizardDialogs</name>
    <message>
        <source>Product Picture</source>
        <translation>Produktbild</translation>
    </message>
    <message>
        <source>Generate the Page</source>
        <translation>Seite erzeugen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
</context>
<context>
    <name>kestrova-cli</name>
    <message>
        <source>give exactly one PAGE to check</source>
        <translation>geben Sie genau eine SEITE zum Prüfen an</translation>
    </message>
    <message>
        <source>Usage: kestrova-cli COMMAND [OPTIONS]

The command-line companion of Kestrova, for scripts.

Commands:
  generate   write a sales page from a saved project and a template
  check      check a page before it is published
  upload     send pages, files and folders to an FTP server
  help       show this help

Run &apos;kestrova-cli COMMAND --help&apos; for the options of a command.
</source>
        <translation>Aufruf: kestrova-cli BEFEHL [OPTIONEN]

Das Kommandozeilenwerkzeug zu Kestrova, für Skripte.

Befehle:
  generate   eine Verkaufsseite aus einem gespeicherten Projekt und einer Vorlage schreiben
  check      eine Seite vor der Veröffentlichung prüfen
  upload     Seiten, Dateien und Ordner auf einen FTP-Server übertragen
  help       diese Hilfe anzeigen

&apos;kestrova-cli BEFEHL --help&apos; zeigt die Optionen eines Befehls.
</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;. Run &apos;kestrova-cli --help&apos;.</source>
        <translation>unbekannter Befehl &quot;%1&quot;. Rufen Sie &apos;kestrova-cli --help&apos; auf.</translation>
    </message>
    <message>
        <source>the argument &quot;%1&quot; is not UTF-8 text, so the file it names cannot be told apart from others. Rename the file with a UTF-8 name, or give another.</source>
        <translation>das Argument &quot;%1&quot; ist kein UTF-8-Text, daher lässt sich die genannte Datei nicht sicher von anderen unterscheiden. Geben Sie der Datei einen UTF-8-Namen oder nennen Sie eine andere.</translation>
    </message>
    <message>
        <source>the %1 name is empty. Give the name of a file in %2.</source>
        <translation>der Name für %1 ist leer. Geben Sie den Namen einer Datei in %2 an.</translation>
    </message>
    <message>
        <source>Usage: kestrova-cli generate --project NAME --template TEMPLATE --out PAGE [--home HOME]

Writes the sales page of a saved project, exactly as the wizard&apos;s Generate Page does:
the page PAGE, its dependency list PAGE.files, and beside the page the product picture
in web sizes (WebP for each screen, upright, without camera data) and copies of the
template&apos;s own files.

Options:
  --home HOME          the folder that holds sites/ and templates/ (default: the one
                       the program uses: beside kestrova-cli in a build,
                       ~/.local/share/Kestrova once installed)
  --project NAME       the project HOME/sites/NAME.ini, as saved by the wizard
  --template TEMPLATE  the template HOME/templates/TEMPLATE.htm
  --out PAGE           the page file to write; its folder must exist
  -h, --help           show this help

Exit status: 0 when the page and its list were written, 2 otherwise.
</source>
        <translation>Aufruf: kestrova-cli generate --project NAME --template VORLAGE --out SEITE [--home ORDNER]

Schreibt die Verkaufsseite eines gespeicherten Projekts genau wie „Seite erzeugen“ im
Assistenten: die Seite SEITE, ihre Abhängigkeitsliste SEITE.files und neben der Seite
das Produktbild in Webgrößen (WebP für jeden Bildschirm, aufrecht, ohne Kameradaten)
sowie Kopien der eigenen Dateien der Vorlage.

Optionen:
  --home ORDNER        der Ordner mit sites/ und templates/ (Standard: der Ordner, den
                       das Programm nutzt: neben kestrova-cli in einem Build,
                       ~/.local/share/Kestrova nach der Installation)
  --project NAME       das Projekt ORDNER/sites/NAME.ini, wie vom Assistenten gespeichert
  --template VORLAGE   die Vorlage ORDNER/templates/VORLAGE.htm
  --out SEITE          die zu schreibende Seite; ihr Ordner muss existieren
  -h, --help           diese Hilfe anzeigen

Rückgabewert: 0, wenn die Seite und ihre Liste geschrieben wurden, sonst 2.
</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--%1 is required</source>
        <translation>--%1 muss angegeben werden</translation>
    </message>
    <message>
        <source>the project file %1 does not exist. Save the project from the wizard, or check --home and --project.</source>
        <translation>die Projektdatei %1 existiert nicht. Speichern Sie das Projekt im Assistenten oder prüfen Sie --home und --project.</translation>
    </message>
    <message>
        <source>the template file %1 does not exist. Check --home and --template.</source>
        <translation>die Vorlagendatei %1 existiert nicht. Prüfen Sie --home und --template.</translation>
    </message>
    <message>
        <source>the folder %1 for the page does not exist. Create it, or choose another --out.</source>
        <translation>der Ordner %1 für die Seite existiert nicht. Legen Sie ihn an oder wählen Sie ein anderes --out.</translation>
    </message>
    <message>
        <source>Wrote %1 and its dependency list %2 (%3 files listed).
</source>
        <translation>%1 und die Abhängigkeitsliste %2 geschrieben (%3 Dateien aufgeführt).
</translation>
    </message>
    <message>
        <source>%1 does not exist. Give files, folders or dependency lists (.files) to upload.</source>
        <translation>%1 existiert nicht. Geben Sie Dateien, Ordner oder Abhängigkeitslisten (.files) zum Hochladen an.</translation>
    </message>
    <message>
        <source> (a path that begins with &quot;-&quot; needs &quot;--&quot; before it: kestrova-cli upload ... -- -name)</source>
        <translation> (vor einem Pfad, der mit &quot;-&quot; beginnt, muss &quot;--&quot; stehen: kestrova-cli upload ... -- -name)</translation>
    </message>
    <message>
        <source>give at least one PATH to upload</source>
        <translation>geben Sie mindestens einen PFAD zum Hochladen an</translation>
    </message>
    <message>
        <source>--connections %1: give a number from 1 to %2.</source>
        <translation>--connections %1: geben Sie eine Zahl von 1 bis %2 an.</translation>
    </message>
    <message>
        <source>the certificate authority file %1 does not exist. Check --cacert.</source>
        <translation>die Datei der Zertifizierungsstelle %1 existiert nicht. Prüfen Sie --cacert.</translation>
    </message>
    <message>
        <source>a page in the queue has errors, so nothing was sent: correct them, or upload without --strict</source>
        <translation>eine Seite in der Warteschlange enthält Fehler, daher wurde nichts gesendet: Beheben Sie sie oder laden Sie ohne --strict hoch</translation>
    </message>
    <message>
        <source>--hostkey %1: give the fingerprint as ssh-keygen -l prints it, such as SHA256:followed by 43 letters, digits, + and /.</source>
        <translation>--hostkey %1: geben Sie den Fingerabdruck so an, wie ssh-keygen -l ihn ausgibt, etwa SHA256: gefolgt von 43 Buchstaben, Ziffern, + und /.</translation>
    </message>
    <message>
        <source>the key file %1 cannot be used: %2. Check --identity.</source>
        <translation>die Schlüsseldatei %1 kann nicht verwendet werden: %2. Prüfen Sie --identity.</translation>
    </message>
    <message>
        <source>Passphrase for %1: </source>
        <translation>Passphrase für %1: </translation>
    </message>
    <message>
        <source>the key file %1 is locked with a passphrase. Set the environment variable %2, or run the command from a terminal to be asked for it.</source>
        <translation>die Schlüsseldatei %1 ist mit einer Passphrase geschützt. Setzen Sie die Umgebungsvariable %2 oder führen Sie den Befehl in einem Terminal aus, um danach gefragt zu werden.</translation>
    </message>
    <message>
        <source>Password for %1 on %2: </source>
        <translation>Passwort für %1 auf %2: </translation>
    </message>
    <message>
        <source>no password. Set the environment variable %1, or run the command from a terminal to be asked for it.</source>
        <translation>kein Passwort. Setzen Sie die Umgebungsvariable %1 oder führen Sie den Befehl in einem Terminal aus, um danach gefragt zu werden.</translation>
    </message>
    <message>
        <source>Sent %1 of %2 %3 (%4 of %5) before the upload stopped.
</source>
        <translation>%1 von %2 %3 (%4 von %5) gesendet, bevor das Hochladen abbrach.
</translation>
    </message>
    <message>
        <source>the upload did not complete: see the error report above, correct the cause and run the command again.</source>
        <translation>das Hochladen wurde nicht abgeschlossen: Lesen Sie den Fehlerbericht oben, beheben Sie die Ursache und führen Sie den Befehl erneut aus.</translation>
    </message>
    <message>
        <source>Dry run: nothing was sent, deleted or made on the server.
</source>
        <translation>Probelauf: Auf dem Server wurde nichts gesendet, gelöscht oder angelegt.
</translation>
    </message>
    <message>
        <source>%1. See &apos;kestrova-cli %2 --help&apos;.</source>
        <translation>%1. Siehe &apos;kestrova-cli %2 --help&apos;.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>note: the server does not allow renaming, so these files were written over in place, and a visitor could load one half written meanwhile: %1
</source>
        <translation>Hinweis: Der Server erlaubt kein Umbenennen, daher wurden diese Dateien an Ort und Stelle überschrieben, und ein Besucher konnte währenddessen eine halb geschriebene laden: %1
</translation>
    </message>
    <message>
        <source>note: the server gives no way to check the size of these files, so their arrival could not be checked: %1
</source>
        <translation>Hinweis: Der Server bietet keine Möglichkeit, die Größe dieser Dateien zu prüfen, daher konnte ihre Ankunft nicht geprüft werden: %1
</translation>
    </message>
    <message>
        <source>warning: these files are incomplete on the server (it does not allow renaming, so they were being written in place): %1. Run the upload again to complete them.
</source>
        <translation>Warnung: Diese Dateien sind auf dem Server unvollständig (er erlaubt kein Umbenennen, daher wurden sie an Ort und Stelle geschrieben): %1. Starten Sie das Hochladen erneut, um sie zu vervollständigen.
</translation>
    </message>
    <message>
        <source>Stopped: %1 of %2 %3 (%4 of %5) arrived.
</source>
        <translation>Angehalten: %1 von %2 %3 (%4 von %5) angekommen.
</translation>
    </message>
    <message numerus="yes">
        <source>%n new file(s) cut short by the stop removed from the server again; every live file holds its old or its whole new content.
</source>
        <translation>
            <numerusform>%n durch das Anhalten abgeschnittene neue Datei wurde wieder vom Server entfernt; jede Datei auf dem Server enthält ihren alten oder ihren ganzen neuen Inhalt.
</numerusform>
            <numerusform>%n durch das Anhalten abgeschnittene neue Dateien wurden wieder vom Server entfernt; jede Datei auf dem Server enthält ihren alten oder ihren ganzen neuen Inhalt.
</numerusform>
        </translation>
    </message>
    <message>
        <source>Usage: kestrova-cli check PAGE

Checks a page on disk before it is published, and prints one line per finding:
&quot;error: ...&quot; for what breaks the page online (a local file it names that does not exist,
an address on this computer, a path out of the page&apos;s folder, also through a symbolic
link, a page that could be read only in part, a picture without an alt text, no title),
&quot;warning: ...&quot; for what weakens it (a file named from the server&apos;s root, which is not
uploaded with the page; a link to a missing #fragment, no description, a picture over
2,000 pixels wide or 500 KB, a page over 2 MB with its files, an og:image that is not an
absolute https:// address, a file the page uses that its dependency list PAGE.files
lacks). A page without findings gets one line that says so, with the number of local
files it names.

The files are those its elements name (pictures, srcset candidates, style sheets,
scripts, icons, objects, posters, backgrounds, SVG pictures, og:image and twitter:image),
those named by its style (url(), @import and image-set(), in style elements, style
attributes and every local style sheet, followed through their imports) and the icons of
its web app manifest.

Options:
  -h, --help   show this help

Exit status: 0 when there is no error (warnings allowed), 1 when there is at least one
error, 2 when the page cannot be checked.
</source>
        <translation>Aufruf: kestrova-cli check SEITE

Prüft eine Seite auf der Festplatte, bevor sie veröffentlicht wird, und gibt je Befund eine
Zeile aus: &quot;error: ...&quot; für das, was die Seite im Netz unbrauchbar macht (eine genannte
lokale Datei, die nicht existiert, eine Adresse auf diesem Computer, ein Pfad aus dem Ordner
der Seite hinaus, auch über eine symbolische Verknüpfung, eine Seite, die nur zum Teil
gelesen werden konnte, ein Bild ohne Alternativtext, kein Titel), &quot;warning: ...&quot; für das,
was sie schwächt (eine Datei, die vom Wurzelordner des Servers aus benannt ist und daher
nicht mit der Seite hochgeladen wird; ein Verweis auf ein fehlendes #Fragment, keine
Beschreibung, ein Bild über 2.000 Pixel breit oder über 500 KB, eine Seite samt Dateien über
2 MB, ein og:image, das keine absolute https://-Adresse ist, eine Datei, die die Seite nutzt,
die aber in ihrer Abhängigkeitsliste SEITE.files fehlt). Eine Seite ohne Befund erhält eine
Zeile, die das sagt, mit der Zahl der lokalen Dateien, die sie nennt.

Die Dateien sind die, die ihre Elemente nennen (Bilder, srcset-Kandidaten, Stylesheets,
Skripte, Symbole, Objekte, Vorschaubilder, Hintergründe, SVG-Bilder, og:image und
twitter:image), die, die ihr Stil nennt (url(), @import und image-set(), in style-Elementen,
style-Attributen und jedem lokalen Stylesheet, samt dessen Importen), und die Symbole ihres
Web-App-Manifests.

Optionen:
  -h, --help   diese Hilfe anzeigen

Rückgabewert: 0, wenn es keinen Fehler gibt (Warnungen erlaubt), 1 bei mindestens einem
Fehler, 2, wenn die Seite nicht geprüft werden kann.
</translation>
    </message>
    <message>
        <source>%1: no problems found; 1 file</source>
        <translation>%1: keine Probleme gefunden; 1 Datei</translation>
    </message>
    <message>
        <source>%1: no problems found; %2 files</source>
        <translation>%1: keine Probleme gefunden; %2 Dateien</translation>
    </message>
    <message>
        <source>warning: %1 is plain HTTP: the password and the files travel unprotected. Use davs:// where the server offers HTTPS.
</source>
        <translation>Warnung: %1 ist einfaches HTTP: Passwort und Dateien werden ungeschützt übertragen. Verwenden Sie davs://, wo der Server HTTPS anbietet.
</translation>
    </message>
    <message>
        <source>--endpoint, --region and --path-style are for s3:// buckets</source>
        <translation>--endpoint, --region und --path-style gelten für s3://-Buckets</translation>
    </message>
    <message>
        <source>an s3:// bucket takes its port in --endpoint, such as http://host:9000</source>
        <translation>bei einem s3://-Bucket gehört der Port in --endpoint, etwa http://host:9000</translation>
    </message>
    <message>
        <source>--identity and --hostkey are for sftp:// servers and git repositories over SSH</source>
        <translation>--identity und --hostkey gelten für sftp://-Server und Git-Repositorys über SSH</translation>
    </message>
    <message>
        <source>--branch is for git repositories</source>
        <translation>--branch gilt nur für Git-Repositorys</translation>
    </message>
    <message>
        <source>Usage: kestrova-cli upload --server HOST [--port N] --user USER [--remote-dir DIR]
                          [--cacert FILE] [--changed-only] [--delete] [--dry-run] [--strict]
                          PATH...
       kestrova-cli upload --server sftp://HOST [--port N] --user USER [--identity KEYFILE]
                          [--hostkey SHA256:BASE64] [--remote-dir DIR] [--changed-only]
                          [--delete] [--dry-run] [--strict] PATH...
       kestrova-cli upload --server davs://HOST/FOLDER [--port N] --user USER
                          [--remote-dir DIR] [--cacert FILE] [--changed-only] [--delete]
                          [--dry-run] [--strict] PATH...
       kestrova-cli upload --server s3://BUCKET[/PREFIX] [--endpoint URL] [--region REGION]
                          [--path-style] [--user KEYID] [--remote-dir DIR] [--changed-only]
                          [--delete] [--dry-run] [--strict] PATH...
       kestrova-cli upload --server REPOSITORY [--branch BRANCH] [--identity KEYFILE]
                          [--hostkey SHA256:BASE64] [--remote-dir DIR] [--changed-only]
                          [--delete] [--dry-run] [--strict] PATH...

Sends files and folders to an FTP, SFTP or WebDAV server or an object storage bucket,
or publishes them on a branch of a git repository (GitHub, GitLab or Codeberg Pages),
as the upload window&apos;s &quot;Upload All&quot; does. Each PATH is one entry of the queue:
  - a file whose name ends in &quot;.files&quot; (a page&apos;s dependency list, as written by
    &apos;kestrova-cli generate&apos;): the existing files it names inside its folder, its
    lines read from that folder; the list of a page (PAGE.files beside PAGE) is first
    brought up to date from the page, so the files the page names now are sent;
  - a folder: its files go into the remote folder and each subfolder becomes a
    server folder of the same name, so the server tree mirrors the local one;
  - any other file: that file alone.

Options:
  --server HOST     the server: a host name (plain FTP), ftpes://HOST (FTP with
                    explicit TLS), ftps://HOST (implicit TLS), sftp://HOST (SSH),
                    a WebDAV folder: davs://HOST/FOLDER (HTTPS; a Nextcloud address
                    https://HOST/remote.php/dav/files/USER is the same) or
                    dav://HOST/FOLDER (plain HTTP, which carries the password unprotected),
                    or s3://BUCKET/PREFIX (object storage: AWS S3, Cloudflare R2, Backblaze
                    B2, MinIO; the PREFIX, a folder in the bucket, may be left out)
  --server REPOSITORY  a git repository: git@HOST:USER/REPO.git or ssh://... (SSH),
                    https://HOST/USER/REPO.git (a token as the password) or file://...
  --branch BRANCH   git: the branch that serves the page (default: gh-pages); the
                    remote folder is a folder inside it (default: its root)
  --port N          the server&apos;s port, from 1 to 65535 (default: 0, the standard port)
  --user USER       the user name to log in with
  --remote-dir DIR  the server folder to upload into (default: the login folder); one
                    that begins with &quot;/&quot; is absolute on the server (WebDAV: both lie
                    below the address&apos;s FOLDER)
  --cacert FILE     a PEM file of an extra certificate authority to trust over TLS
                    or HTTPS
  --identity KEYFILE  SFTP and git over SSH: log in with this private key (OpenSSH
                    ed25519 or RSA) instead of a password
  --hostkey SHA256:BASE64  SFTP and git over SSH: the fingerprint the server&apos;s host
                    key must have,
                    as &apos;ssh-keygen -l&apos; prints it; without it the key must be in
                    ~/.ssh/known_hosts or Kestrova&apos;s own known_hosts
  --endpoint URL    object storage: the storage&apos;s address, such as
                    https://ACCOUNT.r2.cloudflarestorage.com (default: AWS S3 for the
                    region)
  --region REGION   object storage: the bucket&apos;s region, such as eu-central-1, or auto
                    for Cloudflare R2 (default: us-east-1)
  --path-style      object storage: name the bucket in the path of each address
                    rather than in the host name (always so for an IP address or
                    localhost)
  --connections N   send up to N files at once, from 1 to 8 (default: 2, 4 for object
                    storage; a server that refuses the extra connections gets the
                    upload over fewer)
  --changed-only    send only the files whose content the server&apos;s copy does not
                    provably hold: a file goes unless this computer sent the same
                    content (by SHA-256) to this server, user and remote folder, and
                    the server still lists it with the size and time stamp it had
                    just after that upload
  --delete          also remove server files that no longer exist locally, but only
                    in the server folders that a PATH folder mirrors (the remote
                    folder for a PATH folder, and the server folder of each of its
                    subfolders); never other files or folders
  --dry-run         print what the upload would do, and send, remove and make nothing
  --strict          send nothing when the check of a page in the queue finds an error
  -h, --help        show this help

The password is taken from the environment variable KESTROVA_FTP_PASSWORD, else from
the desktop&apos;s keyring, where the upload window keeps it for this server, user and
port, else asked for on the terminal without showing it. It is never taken from an
argument, where other users of the computer could see it. With --identity no password
is asked; a key locked with a passphrase takes it from KESTROVA_KEY_PASSPHRASE, the
keyring (a passphrase the upload window remembers for that key file) or the terminal.

For object storage the user is the access key ID and the password its secret access
key. The standard variables of the storage&apos;s own tools count too: AWS_ACCESS_KEY_ID
(without --user), AWS_SECRET_ACCESS_KEY, AWS_SESSION_TOKEN, AWS_REGION or
AWS_DEFAULT_REGION (without --region) and AWS_ENDPOINT_URL (without --endpoint). Each
object&apos;s ETag, the MD5 of its content, tells --changed-only which files are unchanged,
with no record needed. The secret is taken from KESTROVA_FTP_PASSWORD, else from
AWS_SECRET_ACCESS_KEY, else from the keyring or the terminal as a password is.

SFTP never asks whether to trust a server: a server whose key is neither known nor
the one given with --hostkey is refused before the password or any file is sent,
and its fingerprint is shown.

The plan is printed one line per action, &quot;send PATH&quot; or &quot;delete PATH&quot; with the path
below the remote folder; --dry-run then prints the totals, a real run prints each line
as it carries it out. After every upload Kestrova records what arrived, in its data
folder, for the next --changed-only.

Each page in the queue (a file ending in .htm or .html) is checked first, as
&apos;kestrova-cli check&apos; does; its findings are printed on standard error, and the upload
goes on unless --strict is given and there is an error.

A live file on the server keeps its old content until the whole new one stands in its
place. Ctrl+C stops the upload within moments: a replacement under way is finished
first, and a new file cut short is removed again. A server that allows no renaming gets
files written over in place, and the output names them.

A git repository gets one commit (&quot;Publish PAGE from Kestrova&quot;) holding the files,
only when something changed, pushed without force; a branch that moved on the host
meanwhile is fetched and the commit made again on top of it. --changed-only compares
the files with the branch&apos;s own; --delete never removes CNAME or .nojekyll from the
remote folder. A step that fails, or Ctrl+C, leaves the branch as it was. Kestrova keeps
a copy of the branch in its data folder.

Exit status: 0 when every file arrived, 130 when stopped by Ctrl+C, 2 otherwise.
</source>
        <translation>Aufruf: kestrova-cli upload --server HOST [--port N] --user BENUTZER [--remote-dir ORDNER]
                          [--cacert DATEI] [--changed-only] [--delete] [--dry-run] [--strict]
                          PFAD...
        kestrova-cli upload --server sftp://HOST [--port N] --user BENUTZER [--identity SCHLÜSSEL]
                          [--hostkey SHA256:BASE64] [--remote-dir ORDNER] [--changed-only]
                          [--delete] [--dry-run] [--strict] PFAD...
        kestrova-cli upload --server davs://HOST/ORDNER [--port N] --user BENUTZER
                          [--remote-dir ORDNER] [--cacert DATEI] [--changed-only] [--delete]
                          [--dry-run] [--strict] PFAD...
        kestrova-cli upload --server s3://BUCKET[/PRÄFIX] [--endpoint URL] [--region REGION]
                          [--path-style] [--user SCHLÜSSEL-ID] [--remote-dir ORDNER]
                          [--changed-only] [--delete] [--dry-run] [--strict] PFAD...
        kestrova-cli upload --server REPOSITORY [--branch ZWEIG] [--identity SCHLÜSSEL]
                          [--hostkey SHA256:BASE64] [--remote-dir ORDNER] [--changed-only]
                          [--delete] [--dry-run] [--strict] PFAD...

Überträgt Dateien und Ordner auf einen FTP-, SFTP- oder WebDAV-Server oder in einen Bucket
eines Objektspeichers oder veröffentlicht sie auf einem Zweig eines Git-Repositorys (GitHub,
GitLab oder Codeberg Pages), wie „Alle hochladen“ im Fenster zum Hochladen. Jeder PFAD ist
ein Eintrag der Warteschlange:
  - eine Datei, deren Name auf &quot;.files&quot; endet (die Abhängigkeitsliste einer Seite, wie sie
    &apos;kestrova-cli generate&apos; schreibt): die vorhandenen Dateien, die sie innerhalb ihres
    Ordners nennt, ihre Zeilen von diesem Ordner aus gelesen; die Liste einer Seite
    (SEITE.files neben SEITE) wird zuerst anhand der Seite auf den neuesten Stand gebracht,
    sodass die Dateien gesendet werden, die die Seite jetzt nennt;
  - ein Ordner: seine Dateien kommen in den Ordner auf dem Server, und jeder Unterordner
    wird zu einem gleichnamigen Ordner auf dem Server, sodass der Server den lokalen
    Verzeichnisbaum spiegelt;
  - jede andere Datei: nur diese Datei.

Optionen:
  --server HOST     der Server: ein Hostname (einfaches FTP), ftpes://HOST (FTP mit
                    explizitem TLS), ftps://HOST (implizites TLS), sftp://HOST (SSH),
                    ein WebDAV-Ordner: davs://HOST/ORDNER (HTTPS; eine Nextcloud-Adresse
                    https://HOST/remote.php/dav/files/BENUTZER gilt ebenso) oder
                    dav://HOST/ORDNER (einfaches HTTP, das das Passwort ungeschützt überträgt),
                    oder s3://BUCKET/PRÄFIX (Objektspeicher: AWS S3, Cloudflare R2, Backblaze
                    B2, MinIO; das PRÄFIX, ein Ordner im Bucket, kann entfallen)
  --server REPOSITORY  ein Git-Repository: git@HOST:BENUTZER/REPO.git oder ssh://... (SSH),
                    https://HOST/BENUTZER/REPO.git (ein Token als Passwort) oder file://...
  --branch ZWEIG    Git: der Zweig, der die Seite ausliefert (Standard: gh-pages); der
                    Ordner auf dem Server ist ein Ordner darin (Standard: seine Wurzel)
  --port N          der Port des Servers, von 1 bis 65535 (Standard: 0, der übliche Port)
  --user BENUTZER   der Benutzername für die Anmeldung
  --remote-dir ORDNER  der Ordner auf dem Server, in den hochgeladen wird (Standard: der
                    Anmeldeordner); einer, der mit &quot;/&quot; beginnt, ist absolut auf dem Server
                    (WebDAV: beide liegen unterhalb des ORDNERS der Adresse)
  --cacert DATEI    eine PEM-Datei mit einer zusätzlichen Zertifizierungsstelle, der bei TLS
                    oder HTTPS vertraut wird
  --identity SCHLÜSSEL  SFTP und Git über SSH: mit diesem privaten Schlüssel (OpenSSH
                    ed25519 oder RSA) statt mit einem Passwort anmelden
  --hostkey SHA256:BASE64  SFTP und Git über SSH: der Fingerabdruck, den der Hostschlüssel des Servers
                    haben muss, wie &apos;ssh-keygen -l&apos; ihn ausgibt; ohne diese Option muss der
                    Schlüssel in ~/.ssh/known_hosts oder in Kestrovas eigener known_hosts stehen
  --endpoint URL    Objektspeicher: die Adresse des Speichers, etwa
                    https://KONTO.r2.cloudflarestorage.com (Standard: AWS S3 für die Region)
  --region REGION   Objektspeicher: die Region des Buckets, etwa eu-central-1, oder auto
                    für Cloudflare R2 (Standard: us-east-1)
  --path-style      Objektspeicher: den Bucket im Pfad jeder Adresse nennen statt im
                    Hostnamen (bei einer IP-Adresse oder localhost immer so)
  --connections N   bis zu N Dateien gleichzeitig senden, von 1 bis 8 (Standard: 2, beim
                    Objektspeicher 4; lehnt ein Server zusätzliche Verbindungen ab, läuft
                    das Hochladen über weniger)
  --changed-only    nur die Dateien senden, deren Inhalt die Kopie auf dem Server nicht
                    nachweislich enthält: Eine Datei wird gesendet, es sei denn, dieser
                    Computer hat denselben Inhalt (nach SHA-256) an diesen Server, Benutzer
                    und Ordner gesendet und der Server führt sie noch mit der Größe und dem
                    Zeitstempel, die sie direkt nach jenem Hochladen hatte
  --delete          auch Dateien auf dem Server löschen, die lokal nicht mehr existieren,
                    aber nur in den Serverordnern, die ein PFAD-Ordner spiegelt (der Ordner
                    auf dem Server für einen PFAD-Ordner und der Serverordner jedes seiner
                    Unterordner); niemals andere Dateien oder Ordner
  --dry-run         ausgeben, was das Hochladen täte, ohne etwas zu senden, zu löschen oder
                    anzulegen
  --strict          nichts senden, wenn die Prüfung einer Seite in der Warteschlange einen
                    Fehler findet
  -h, --help        diese Hilfe anzeigen

Das Passwort wird aus der Umgebungsvariablen KESTROVA_FTP_PASSWORD gelesen, sonst aus dem
Schlüsselbund der Arbeitsumgebung, wo das Fenster zum Hochladen es für diesen Server, Benutzer
und Port aufbewahrt, sonst im Terminal verdeckt abgefragt. Es wird nie aus einem Argument
gelesen, wo andere Benutzer des Computers es sehen könnten. Mit --identity wird kein Passwort
abgefragt; ein mit einer Passphrase geschützter Schlüssel liest sie aus KESTROVA_KEY_PASSPHRASE,
aus dem Schlüsselbund (eine Passphrase, die sich das Fenster zum Hochladen für diese
Schlüsseldatei merkt) oder fragt im Terminal.

Beim Objektspeicher ist der Benutzer die Zugriffsschlüssel-ID und das Passwort ihr geheimer
Zugriffsschlüssel. Die üblichen Variablen der Werkzeuge des Speichers gelten ebenfalls:
AWS_ACCESS_KEY_ID (ohne --user), AWS_SECRET_ACCESS_KEY, AWS_SESSION_TOKEN, AWS_REGION oder
AWS_DEFAULT_REGION (ohne --region) und AWS_ENDPOINT_URL (ohne --endpoint). Das ETag jedes
Objekts, die MD5-Summe seines Inhalts, zeigt --changed-only, welche Dateien unverändert
sind, ganz ohne Aufzeichnung. Der geheime Schlüssel wird aus
KESTROVA_FTP_PASSWORD gelesen, sonst aus AWS_SECRET_ACCESS_KEY, sonst wie ein Passwort
aus dem Schlüsselbund oder im Terminal.

SFTP fragt nie, ob einem Server vertraut werden soll: Ein Server, dessen Schlüssel weder
bekannt ist noch mit --hostkey angegeben wurde, wird abgelehnt, bevor das Passwort oder
eine Datei gesendet wird, und sein Fingerabdruck wird angezeigt.

Der Plan wird mit einer Zeile je Aktion ausgegeben, &quot;send PFAD&quot; oder &quot;delete PFAD&quot;, mit dem
Pfad unterhalb des Ordners auf dem Server; --dry-run gibt danach die Summen aus, ein echter
Lauf gibt jede Zeile aus, während er sie ausführt. Nach jedem Hochladen zeichnet Kestrova in
seinem Datenordner auf, was angekommen ist, für das nächste --changed-only.

Jede Seite in der Warteschlange (eine Datei mit der Endung .htm oder .html) wird zuerst
geprüft wie mit &apos;kestrova-cli check&apos;; die Befunde erscheinen in der Standardfehlerausgabe,
und das Hochladen läuft weiter, es sei denn, --strict ist angegeben und es gibt einen Fehler.

Eine Datei auf dem Server behält ihren alten Inhalt, bis der ganze neue an ihrer Stelle
steht. Strg+C hält das Hochladen binnen Augenblicken an: Ein begonnenes Ersetzen wird
zuerst beendet, und eine abgeschnittene neue Datei wird wieder entfernt. Ein Server, der
kein Umbenennen erlaubt, bekommt Dateien an Ort und Stelle überschrieben, und die Ausgabe
nennt sie.

Ein Git-Repository bekommt einen Commit („Publish SEITE from Kestrova“) mit den Dateien,
nur wenn sich etwas geändert hat, und ohne Zwang gepusht; ist der Zweig auf dem Host
inzwischen weitergerückt, wird er geholt und der Commit darauf neu erstellt. --changed-only
vergleicht die Dateien mit denen des Zweigs; --delete entfernt nie CNAME oder .nojekyll aus
dem Ordner auf dem Server. Ein fehlgeschlagener Schritt oder Strg+C lässt den Zweig, wie er
war. Kestrova hält eine Kopie des Zweigs in seinem Datenordner.

Rückgabewert: 0, wenn jede Datei angekommen ist, 130 nach Abbruch mit Strg+C, sonst 2.
</translation>
    </message>
</context>
<context>
    <name>kestrova::FileDialogs</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Web Page (*.htm *.html)</source>
        <translation>Webseite (*.htm *.html)</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
</context>
<context>
    <name>kestrova::FindBar</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find in the page</source>
        <translation>In der Seite suchen</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Vorheriger Treffer (Umschalt+F3)</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Nächster Treffer (F3)</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation>Ganze Wörter</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Schließen (Esc)</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>Suchleiste schließen</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>kestrova::FontChoiceDialog</name>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>%1 (%2 pt)</source>
        <translation>%1 (%2 pt)</translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation>&amp;Schriftart:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
    <message>
        <source>&amp;Colour:</source>
        <translation>&amp;Farbe:</translation>
    </message>
    <message>
        <source>Text Colour</source>
        <translation>Textfarbe</translation>
    </message>
</context>
<context>
    <name>kestrova::FormatToolbar</name>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Numbered List</source>
        <translation>Nummerierte Liste</translation>
    </message>
    <message>
        <source>Bulleted List</source>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source>Decrease Indent</source>
        <translation>Einzug verkleinern</translation>
    </message>
    <message>
        <source>Increase Indent</source>
        <translation>Einzug vergrößern</translation>
    </message>
    <message>
        <source>Font and Text Colour</source>
        <translation>Schrift und Textfarbe</translation>
    </message>
    <message>
        <source>Page Background Colour</source>
        <translation>Hintergrundfarbe der Seite</translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Put Copied Pictures in the Page&apos;s images Folder</source>
        <translation>Kopierte Bilder in den Ordner „images“ der Seite legen</translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation>Formatierung</translation>
    </message>
    <message>
        <source>A picture from outside the page&apos;s folder is copied beside the page; ticked, into a folder named images beside the page instead.</source>
        <translation>Ein Bild von außerhalb des Seitenordners wird neben die Seite kopiert; ist dies angekreuzt, stattdessen in einen Ordner namens images neben der Seite.</translation>
    </message>
    <message>
        <source>Keep the Picture as It Is</source>
        <translation>Bild unverändert übernehmen</translation>
    </message>
    <message>
        <source>An inserted photo or screenshot goes online in the sizes screens need, as WebP, upright and without its camera data (such as where it was taken); ticked, the picture file goes as it is.</source>
        <translation>Ein eingefügtes Foto oder Bildschirmfoto geht in den Größen online, die Bildschirme brauchen: als WebP, aufrecht und ohne seine Kameradaten (etwa den Aufnahmeort). Ist dies angehakt, geht die Bilddatei unverändert online.</translation>
    </message>
</context>
<context>
    <name>kestrova::FrmUploadInfo</name>
    <message>
        <source>Upload Over</source>
        <translation>Hochladen beendet</translation>
    </message>
    <message>
        <source>Preview: %1 to send (%2), %3 to delete, %4 unchanged. Nothing was sent yet: &quot;Upload All&quot; carries out this plan.</source>
        <translation>Vorschau: %1 zu senden (%2), %3 zu löschen, %4 unverändert. Noch wurde nichts gesendet: „Alle hochladen“ führt diesen Plan aus.</translation>
    </message>
    <message>
        <source>Upload Files</source>
        <translation>Dateien hochladen</translation>
    </message>
    <message>
        <source>The upload settings could not all be saved in %1.
%2</source>
        <translation>Die Einstellungen zum Hochladen konnten nicht alle in %1 gespeichert werden.
%2</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select a Directory</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Tick the files to upload first.</source>
        <translation>Kreuzen Sie zuerst die Dateien an, die hochgeladen werden sollen.</translation>
    </message>
    <message>
        <source>The check of the page found what breaks it online:

%1

Correct the page in the editor, or upload it as it is.</source>
        <translation>Die Prüfung der Seite hat gefunden, was sie im Netz unbrauchbar macht:

%1

Korrigieren Sie die Seite im Editor oder laden Sie sie so hoch, wie sie ist.</translation>
    </message>
    <message>
        <source>The check of the page found what weakens it online:

%1

Correct the page in the editor, or upload it as it is.</source>
        <translation>Die Prüfung der Seite hat gefunden, was sie im Netz schwächt:

%1

Korrigieren Sie die Seite im Editor oder laden Sie sie so hoch, wie sie ist.</translation>
    </message>
    <message>
        <source>Upload &amp;anyway</source>
        <translation>&amp;Trotzdem hochladen</translation>
    </message>
    <message>
        <source>The key file %1 cannot be used: %2. Enter the path of your private key, such as ~/.ssh/id_ed25519, or leave the box empty to log in with the password.</source>
        <translation>Die Schlüsseldatei %1 kann nicht verwendet werden: %2. Geben Sie den Pfad Ihres privaten Schlüssels an, etwa ~/.ssh/id_ed25519, oder lassen Sie das Feld leer, um sich mit dem Passwort anzumelden.</translation>
    </message>
    <message>
        <source>send</source>
        <translation>senden</translation>
    </message>
    <message>
        <source>same</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>löschen</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its %2 key has the fingerprint:

%3

Trust it only if this is the fingerprint the server&apos;s administrator gave you (ssh-keygen -l shows it on the server). &quot;Trust&quot; remembers the key for later uploads; &quot;Cancel&quot; sends nothing.</source>
        <translation>Der Server %1 ist noch nicht bekannt. Sein %2-Schlüssel hat den Fingerabdruck:

%3

Vertrauen Sie ihm nur, wenn Ihnen der Administrator des Servers genau diesen Fingerabdruck genannt hat (ssh-keygen -l zeigt ihn auf dem Server). „Vertrauen“ merkt sich den Schlüssel für spätere Übertragungen; „Abbrechen“ sendet nichts.</translation>
    </message>
    <message>
        <source>&amp;Trust</source>
        <translation>&amp;Vertrauen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Preview stopped. Nothing was sent.</source>
        <translation>Vorschau abgebrochen. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>Datei %1 von %2</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>The preview could not be worked out. Nothing was sent.</source>
        <translation>Die Vorschau konnte nicht erstellt werden. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>The upload ended with errors: %1 of %2 files arrived on the server.</source>
        <translation>Das Hochladen endete mit Fehlern: %1 von %2 Dateien sind auf dem Server angekommen.</translation>
    </message>
    <message>
        <source>%1 of %2 files arrived</source>
        <translation>%1 von %2 Dateien angekommen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Upload stopped: %1 of %2 files arrived; the others were not sent, and the files they would have replaced keep their earlier content.</source>
        <translation>Hochladen angehalten: %1 von %2 Dateien sind angekommen; die übrigen wurden nicht gesendet, und die Dateien, die sie ersetzt hätten, behalten ihren bisherigen Inhalt.</translation>
    </message>
    <message>
        <source>The server does not allow renaming, so these files were written over in place: %1</source>
        <translation>Der Server erlaubt kein Umbenennen, daher wurden diese Dateien an Ort und Stelle überschrieben: %1</translation>
    </message>
    <message>
        <source>The server gives no way to check the size of these files, so their arrival could not be checked: %1</source>
        <translation>Der Server bietet keine Möglichkeit, die Größe dieser Dateien zu prüfen, daher konnte ihre Ankunft nicht geprüft werden: %1</translation>
    </message>
    <message>
        <source>These files are incomplete on the server: %1. Upload them again to complete them.</source>
        <translation>Diese Dateien sind auf dem Server unvollständig: %1. Laden Sie sie erneut hoch, um sie zu vervollständigen.</translation>
    </message>
    <message>
        <source>Warning: dav:// and http:// are plain HTTP: the password and the files travel unprotected. Use davs:// where the server offers HTTPS.</source>
        <translation>Warnung: dav:// und http:// sind einfaches HTTP: Passwort und Dateien werden ungeschützt übertragen. Verwenden Sie davs://, wo der Server HTTPS anbietet.</translation>
    </message>
    <message>
        <source>Please enter how many connections to use, from 1 to %1 (or leave the box empty for %2).</source>
        <translation>Bitte geben Sie an, wie viele Verbindungen genutzt werden sollen, von 1 bis %1 (oder lassen Sie das Feld für %2 leer).</translation>
    </message>
</context>
<context>
    <name>kestrova::Generation</name>
    <message>
        <source>is an address on this computer, which no visitor can load</source>
        <translation>ist eine Adresse auf diesem Computer, die kein Besucher laden kann</translation>
    </message>
    <message>
        <source>is a Windows path on this computer, which no visitor can load</source>
        <translation>ist ein Windows-Pfad auf diesem Computer, den kein Besucher laden kann</translation>
    </message>
    <message>
        <source>is a path on this computer, which no visitor can load: name the file relative to the page</source>
        <translation>ist ein Pfad auf diesem Computer, den kein Besucher laden kann: Geben Sie die Datei relativ zur Seite an</translation>
    </message>
    <message>
        <source>climbs out of the page&apos;s folder, where the upload does not follow: put the file beside the page</source>
        <translation>führt aus dem Ordner der Seite hinaus, wohin das Hochladen nicht folgt: Legen Sie die Datei neben die Seite</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2. Check the page&apos;s name.</source>
        <translation>%1 kann nicht gelesen werden: %2. Prüfen Sie den Namen der Seite.</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>%1 names %2, which does not exist</source>
        <translation>%1 nennt %2, das nicht existiert</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;%1&quot;&gt; has no alt text: describe the picture for those who cannot see it (alt=&quot;&quot; for a picture that only decorates)</source>
        <translation>&lt;img src=&quot;%1&quot;&gt; hat keinen Alternativtext: Beschreiben Sie das Bild für alle, die es nicht sehen können (alt=&quot;&quot; für ein rein schmückendes Bild)</translation>
    </message>
    <message>
        <source>the page has no &lt;title&gt;: give it one, as search results show it</source>
        <translation>die Seite hat keinen &lt;title&gt;: Geben Sie ihr einen, denn Suchergebnisse zeigen ihn an</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#%1&quot;&gt; leads nowhere: no element has the id or name &quot;%1&quot;</source>
        <translation>&lt;a href=&quot;#%1&quot;&gt; führt ins Leere: Kein Element hat die id oder den name &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the page has no &lt;meta name=&quot;description&quot;&gt;: search results show it under the title</source>
        <translation>die Seite hat kein &lt;meta name=&quot;description&quot;&gt;: Suchergebnisse zeigen es unter dem Titel an</translation>
    </message>
    <message>
        <source>&lt;meta property=&quot;og:image&quot;&gt; is &quot;%1&quot;: social networks load only an absolute https:// address</source>
        <translation>&lt;meta property=&quot;og:image&quot;&gt; ist &quot;%1&quot;: Soziale Netzwerke laden nur eine absolute https://-Adresse</translation>
    </message>
    <message>
        <source>%1 is %2 pixels wide: scale it down to %3 pixels or less</source>
        <translation>%1 ist %2 Pixel breit: Verkleinern Sie es auf höchstens %3 Pixel</translation>
    </message>
    <message>
        <source>%1 weighs %2: make it lighter than %3</source>
        <translation>%1 ist %2 groß: Machen Sie es kleiner als %3</translation>
    </message>
    <message>
        <source>%1 is used by the page but missing from its dependency list, so uploading the page leaves it behind</source>
        <translation>%1 wird von der Seite genutzt, fehlt aber in ihrer Abhängigkeitsliste und wird daher beim Hochladen der Seite nicht mitgesendet</translation>
    </message>
    <message>
        <source>the page and its files weigh %1: visitors on a phone wait for everything above %2</source>
        <translation>die Seite und ihre Dateien sind %1 groß: Besucher mit einem Smartphone warten auf alles über %2</translation>
    </message>
    <message>
        <source>Cannot write %1 %2: %3. Free some space, or choose a folder that exists and that you may write to.</source>
        <translation>%1 %2 kann nicht geschrieben werden: %3. Geben Sie Speicherplatz frei oder wählen Sie einen vorhandenen Ordner, in den Sie schreiben dürfen.</translation>
    </message>
    <message>
        <source>the copy</source>
        <translation>die Kopie</translation>
    </message>
    <message>
        <source>The folder %1 can be written by other users, who could change the page and its files before they are uploaded. Keep pages in a folder of your own.</source>
        <translation>In den Ordner %1 können andere Benutzer schreiben, die die Seite und ihre Dateien vor dem Hochladen verändern könnten. Legen Sie Seiten in einem eigenen Ordner ab.</translation>
    </message>
    <message>
        <source>Please select a template</source>
        <translation>Bitte wählen Sie eine Vorlage</translation>
    </message>
    <message>
        <source>The page would be larger than %1 MB, so it was not written. Shorten the lists or the template&apos;s repeated blocks.</source>
        <translation>Die Seite wäre größer als %1 MB und wurde daher nicht geschrieben. Kürzen Sie die Listen oder die wiederholten Blöcke der Vorlage.</translation>
    </message>
    <message>
        <source>The product picture %1 is not a picture (PNG, JPEG, GIF, WebP or SVG), so the page was not written. Choose a picture file for the product.</source>
        <translation>Das Produktbild %1 ist kein Bild (PNG, JPEG, GIF, WebP oder SVG), daher wurde die Seite nicht geschrieben. Wählen Sie eine Bilddatei für das Produkt.</translation>
    </message>
    <message>
        <source>the page</source>
        <translation>die Seite</translation>
    </message>
    <message>
        <source>the dependency list</source>
        <translation>die Abhängigkeitsliste</translation>
    </message>
    <message>
        <source>The web address of the page&apos;s site, &quot;%1&quot;, is not the address of a site (such as https://www.example.com/), so the page names neither itself nor its picture in full. Correct it on the wizard&apos;s first step and generate the page again.</source>
        <translation>Die Webadresse der Website, &quot;%1&quot;, ist keine Adresse einer Website (etwa https://www.example.com/), daher nennt die Seite weder sich selbst noch ihr Bild mit vollständiger Adresse. Korrigieren Sie sie im ersten Schritt des Assistenten und erzeugen Sie die Seite erneut.</translation>
    </message>
    <message>
        <source>the list names %1, which climbs out of the page&apos;s folder, so it is not sent: put the file in the page&apos;s folder and save the page again</source>
        <translation>die Liste nennt %1; diese Datei liegt außerhalb des Ordners der Seite und wird daher nicht gesendet: Legen Sie die Datei in den Ordner der Seite und speichern Sie die Seite erneut</translation>
    </message>
    <message>
        <source>the list could not be brought up to date from the page: %1. The files the page names now are sent all the same.</source>
        <translation>die Liste konnte nicht anhand der Seite auf den neuesten Stand gebracht werden: %1. Die Dateien, die die Seite jetzt nennt, werden trotzdem gesendet.</translation>
    </message>
    <message>
        <source>starts at the server&apos;s root, so %1 is not uploaded with the page and shows only if the server already has it there: put the file beside the page and name it relative to the page</source>
        <translation>beginnt beim Wurzelordner des Servers, daher wird %1 nicht mit der Seite hochgeladen und erscheint nur, wenn der Server die Datei dort schon hat: Legen Sie die Datei neben die Seite und nennen Sie sie relativ zur Seite</translation>
    </message>
    <message>
        <source>%1 could be read only in part, so the files it names further on are not known: nest its elements less deeply, or remove what the reader stopped at</source>
        <translation>%1 konnte nur zum Teil gelesen werden, daher sind die Dateien, die sie weiter hinten nennt, nicht bekannt: Verschachteln Sie ihre Elemente weniger tief oder entfernen Sie, woran das Lesen anhielt</translation>
    </message>
    <message>
        <source>The web address of the page&apos;s site, &quot;%1&quot;, ends in the name of a file, %2, so it is read as that file&apos;s folder, %3: the page names itself and its picture there. If the page goes to another folder, correct the address on the wizard&apos;s first step and generate the page again.</source>
        <translation>Die Webadresse der Website, &quot;%1&quot;, endet mit dem Namen einer Datei, %2, daher wird sie als Ordner dieser Datei gelesen, %3: Dort nennt die Seite sich selbst und ihr Bild. Wenn die Seite in einen anderen Ordner kommt, korrigieren Sie die Adresse im ersten Schritt des Assistenten und erzeugen Sie die Seite erneut.</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;%1&quot;&gt; does not give its width and height: give both, so the page does not shift as the picture arrives</source>
        <translation>&lt;img src=&quot;%1&quot;&gt; gibt seine Breite und Höhe nicht an: Geben Sie beide an, damit die Seite nicht verrutscht, während das Bild lädt</translation>
    </message>
    <message>
        <source>%1 weighs %2 and the page offers no smaller size of it: insert it again with the picture button, or generate the page again, so that phones get web sizes</source>
        <translation>%1 ist %2 groß, und die Seite bietet keine kleinere Fassung davon an: Fügen Sie es mit der Bild-Schaltfläche neu ein oder erzeugen Sie die Seite neu, damit Smartphones passende Webgrößen bekommen</translation>
    </message>
    <message>
        <source>the picture</source>
        <translation>das Bild</translation>
    </message>
    <message>
        <source>the page names no language: give it one, as in &lt;html lang=&quot;en&quot;&gt;, so that screen readers speak it in that language and search engines show it to its readers</source>
        <translation>die Seite nennt keine Sprache: Geben Sie eine an, etwa &lt;html lang=&quot;de&quot;&gt;, damit Bildschirmleser sie in dieser Sprache vorlesen und Suchmaschinen sie Lesern dieser Sprache zeigen</translation>
    </message>
</context>
<context>
    <name>kestrova::HtmlEditView</name>
    <message>
        <source>The page could not be read from the visual view. Switch to another view and back, then try again.</source>
        <translation>Die Seite konnte nicht aus der visuellen Ansicht gelesen werden. Wechseln Sie in eine andere Ansicht und zurück und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>A file named %1 is already in %2. Replace it with the %3 you chose?</source>
        <translation>In %2 gibt es bereits eine Datei namens %1. Soll sie durch die gewählte Datei (%3) ersetzt werden?</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The %1 could not be copied for the page, to %2: %3. Free some space or check the folder, then insert it again.</source>
        <translation>%1 konnte nicht für die Seite nach %2 kopiert werden: %3. Geben Sie Speicherplatz frei oder prüfen Sie den Ordner und fügen Sie es dann erneut ein.</translation>
    </message>
    <message>
        <source>The %1 %2 could not be read: %3. Check that you may read it, then insert it again.</source>
        <translation>%1 %2 konnte nicht gelesen werden: %3. Prüfen Sie, ob Sie die Datei lesen dürfen, und fügen Sie sie dann erneut ein.</translation>
    </message>
</context>
<context>
    <name>kestrova::KeyringBoxes</name>
    <message>
        <source>The desktop&apos;s keyring could not be reached: the password is kept protected in Kestrova&apos;s settings.</source>
        <translation>Der Schlüsselbund der Arbeitsumgebung war nicht erreichbar: Das Passwort wird geschützt in den Einstellungen von Kestrova aufbewahrt.</translation>
    </message>
    <message>
        <source>The saved password was not found in the desktop&apos;s keyring. Unlock the keyring and open this window again, or enter the password again.</source>
        <translation>Das gespeicherte Passwort wurde im Schlüsselbund der Arbeitsumgebung nicht gefunden. Entsperren Sie den Schlüsselbund und öffnen Sie dieses Fenster erneut, oder geben Sie das Passwort noch einmal ein.</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring could not be reached, so the saved password could not be read. Unlock the keyring and open this window again, or enter the password again: it is then kept protected in Kestrova&apos;s settings.</source>
        <translation>Der Schlüsselbund der Arbeitsumgebung war nicht erreichbar, daher konnte das gespeicherte Passwort nicht gelesen werden. Entsperren Sie den Schlüsselbund und öffnen Sie dieses Fenster erneut, oder geben Sie das Passwort noch einmal ein: Es wird dann geschützt in den Einstellungen von Kestrova aufbewahrt.</translation>
    </message>
    <message>
        <source>The password could not be removed from the desktop&apos;s keyring, which could not be reached. Remove the entry &quot;%1&quot; of Kestrova with the desktop&apos;s password manager.</source>
        <translation>Das Passwort konnte nicht aus dem Schlüsselbund der Arbeitsumgebung entfernt werden, da er nicht erreichbar war. Entfernen Sie den Eintrag „%1“ von Kestrova mit der Passwortverwaltung der Arbeitsumgebung.</translation>
    </message>
</context>
<context>
    <name>kestrova::LinkDialog</name>
    <message>
        <source>Hyperlink</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen …</translation>
    </message>
    <message>
        <source>Type the address the selected text links to, or choose a file on this computer with Browse: a file from outside the page&apos;s folder is copied beside the page.</source>
        <translation>Geben Sie die Adresse ein, auf die der markierte Text verweist, oder wählen Sie mit „Durchsuchen“ eine Datei auf diesem Computer: Eine Datei außerhalb des Ordners der Seite wird neben die Seite kopiert.</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>&amp;Adresse:</translation>
    </message>
    <message>
        <source>Link to a File</source>
        <translation>Link auf eine Datei</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>kestrova::MainToolbarItems</name>
    <message>
        <source>Start with a new file</source>
        <translation>Mit einer neuen Datei beginnen</translation>
    </message>
    <message>
        <source>Open an old html file</source>
        <translation>Eine vorhandene HTML-Datei öffnen</translation>
    </message>
    <message>
        <source>Save this file</source>
        <translation>Diese Datei speichern</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>Assistent</translation>
    </message>
    <message>
        <source>Preview this page in a browser</source>
        <translation>Diese Seite im Browser ansehen</translation>
    </message>
    <message>
        <source>Upload to a server</source>
        <translation>Auf einen Server hochladen</translation>
    </message>
    <message>
        <source>Get help on using Kestrova</source>
        <translation>Hilfe zur Bedienung von Kestrova</translation>
    </message>
</context>
<context>
    <name>kestrova::PassphraseDialog</name>
    <message>
        <source>&amp;Remember</source>
        <translation>&amp;Merken</translation>
    </message>
    <message>
        <source>Kestrova : Key Passphrase</source>
        <translation>Kestrova : Passphrase des Schlüssels</translation>
    </message>
    <message>
        <source>Keep the passphrase, protected as the password, for the uploads after this one</source>
        <translation>Die Passphrase wie das Passwort geschützt für spätere Übertragungen aufbewahren</translation>
    </message>
    <message>
        <source>The key file %1 is locked with a passphrase. Enter it to upload:</source>
        <translation>Die Schlüsseldatei %1 ist mit einer Passphrase geschützt. Geben Sie sie zum Hochladen ein:</translation>
    </message>
    <message>
        <source>Passphrase</source>
        <translation>Passphrase</translation>
    </message>
</context>
<context>
    <name>kestrova::PictureTextDialog</name>
    <message>
        <source>&amp;Decorative picture: it shows nothing a reader needs, so it has no text</source>
        <translation>&amp;Schmückendes Bild: Es zeigt nichts, was Leser brauchen, und erhält daher keinen Text</translation>
    </message>
    <message>
        <source>Picture Text</source>
        <translation>Bildtext</translation>
    </message>
    <message>
        <source>Say in a few words what the picture shows, for readers who cannot see it and for search engines.</source>
        <translation>Beschreiben Sie in wenigen Worten, was das Bild zeigt – für Leser, die es nicht sehen können, und für Suchmaschinen.</translation>
    </message>
    <message>
        <source>&amp;Text:</source>
        <translation>&amp;Text:</translation>
    </message>
</context>
<context>
    <name>kestrova::Pictures</name>
    <message>
        <source>%1 is not a picture (PNG, JPEG, GIF, WebP or SVG). Choose a picture file.</source>
        <translation>%1 ist kein Bild (PNG, JPEG, GIF, WebP oder SVG). Wählen Sie eine Bilddatei.</translation>
    </message>
    <message>
        <source>The picture %1 cannot be read: %2. Open it in a picture editor and save it again, or choose another picture.</source>
        <translation>Das Bild %1 lässt sich nicht lesen: %2. Öffnen Sie es in einem Bildprogramm und speichern Sie es neu, oder wählen Sie ein anderes Bild.</translation>
    </message>
</context>
<context>
    <name>kestrova::PreviewPane</name>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Tablet (%1 px)</source>
        <translation>Tablet (%1 px)</translation>
    </message>
    <message>
        <source>Phone (%1 px)</source>
        <translation>Smartphone (%1 px)</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
</context>
<context>
    <name>kestrova::ProjectLayout</name>
    <message>
        <source>Testimonial From </source>
        <translation>Kundenstimme von </translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>Weitere Angaben</translation>
    </message>
    <message>
        <source>Testimonial</source>
        <translation>Kundenstimme</translation>
    </message>
    <message>
        <source>Name of the Feature</source>
        <translation>Name der Funktion</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Einzelheiten</translation>
    </message>
    <message>
        <source>Frequently Asked Question</source>
        <translation>Häufig gestellte Frage</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>Antwort</translation>
    </message>
</context>
<context>
    <name>kestrova::RestoreQuestion</name>
    <message>
        <source>Restore the unsaved edits of %1 from %2?</source>
        <translation>Die ungespeicherten Änderungen an %1 vom %2 wiederherstellen?</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
</context>
<context>
    <name>kestrova::SpellingBox</name>
    <message>
        <source>No suggestions</source>
        <translation>Keine Vorschläge</translation>
    </message>
    <message>
        <source>Add to Dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>The word %1 could not be added to your dictionary %2. Check that you may write to that folder, then add it again.</source>
        <translation>Das Wort %1 konnte nicht in Ihr Wörterbuch %2 aufgenommen werden. Prüfen Sie, ob Sie in diesen Ordner schreiben dürfen, und fügen Sie es dann erneut hinzu.</translation>
    </message>
    <message>
        <source>Check Spelling as You Type</source>
        <translation>Rechtschreibung während der Eingabe prüfen</translation>
    </message>
</context>
<context>
    <name>kestrova::Storage</name>
    <message>
        <source>a folder of that name is in the way</source>
        <translation>ein Ordner dieses Namens ist im Weg</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>die Datei ist nicht geöffnet</translation>
    </message>
    <message>
        <source>Unable to load %1. Folder does not exist</source>
        <translation>%1 kann nicht geladen werden. Der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>the list %1 (its size &quot;%2&quot; cannot be read)</source>
        <translation>die Liste %1 (ihre Größe &quot;%2&quot; ist nicht lesbar)</translation>
    </message>
    <message>
        <source>the columns of the list %1 beyond its %2</source>
        <translation>die Spalten der Liste %1 jenseits ihrer %2</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2. Free some space or check that the folder can be written, then save again.</source>
        <translation>%1 konnte nicht gespeichert werden: %2. Geben Sie Speicherplatz frei oder prüfen Sie, ob in den Ordner geschrieben werden kann, und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2. Open it in a text editor and save it as UTF-8 text with ordinary line ends.</source>
        <translation>%1 kann nicht gelesen werden: %2. Öffnen Sie die Datei in einem Texteditor und speichern Sie sie als UTF-8-Text mit gewöhnlichen Zeilenenden.</translation>
    </message>
    <message>
        <source>Some of %1 could not be loaded: %2. Check those entries and save again.</source>
        <translation>Ein Teil von %1 konnte nicht geladen werden: %2. Prüfen Sie diese Einträge und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>it is not a text file, or its text is in UTF-16</source>
        <translation>es ist keine Textdatei, oder ihr Text ist in UTF-16</translation>
    </message>
    <message>
        <source>its lines end with a carriage return alone</source>
        <translation>ihre Zeilen enden nur mit einem Wagenrücklauf</translation>
    </message>
    <message>
        <source>The password key %1 is a symbolic link, which Kestrova does not follow. Remove the link; a new key is made when a password is next saved.</source>
        <translation>Der Passwortschlüssel %1 ist eine symbolische Verknüpfung, der Kestrova nicht folgt. Entfernen Sie die Verknüpfung; beim nächsten Speichern eines Passworts wird ein neuer Schlüssel angelegt.</translation>
    </message>
    <message>
        <source>The password key %1 can be read or changed by other users. Make it private (chmod 600 %1) or remove it.</source>
        <translation>Der Passwortschlüssel %1 kann von anderen Benutzern gelesen oder geändert werden. Schützen Sie ihn (chmod 600 %1) oder entfernen Sie ihn.</translation>
    </message>
    <message>
        <source>a folder stands in its place</source>
        <translation>an seiner Stelle steht ein Ordner</translation>
    </message>
    <message>
        <source>it holds %1 bytes instead of %2</source>
        <translation>er enthält %1 Bytes statt %2</translation>
    </message>
    <message>
        <source>a folder that is not empty stands in its place</source>
        <translation>an seiner Stelle steht ein Ordner, der nicht leer ist</translation>
    </message>
    <message>
        <source>the random number source could not be started</source>
        <translation>die Zufallszahlenquelle konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The password key %1 could not be made: %2. The password was not saved; free some space or check the folder, then save again.</source>
        <translation>Der Passwortschlüssel %1 konnte nicht angelegt werden: %2. Das Passwort wurde nicht gespeichert; geben Sie Speicherplatz frei oder prüfen Sie den Ordner und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>The password key %1 could not be used (%2), so a new key was made. Passwords saved with the old key cannot be read any more: enter them again where they are asked for.</source>
        <translation>Der Passwortschlüssel %1 konnte nicht verwendet werden (%2), daher wurde ein neuer Schlüssel angelegt. Mit dem alten Schlüssel gespeicherte Passwörter sind nicht mehr lesbar: Geben Sie sie dort erneut ein, wo sie abgefragt werden.</translation>
    </message>
    <message>
        <source>The password is too long to be kept (at most %1 characters); it was not saved.</source>
        <translation>Das Passwort ist zu lang, um aufbewahrt zu werden (höchstens %1 Zeichen); es wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>The saved password cannot be read: the password key %1 is missing or cannot be used. Enter the password again.</source>
        <translation>Das gespeicherte Passwort kann nicht gelesen werden: Der Passwortschlüssel %1 fehlt oder ist unbrauchbar. Geben Sie das Passwort erneut ein.</translation>
    </message>
    <message>
        <source>The saved password was sealed with another password key and cannot be read. Enter the password again.</source>
        <translation>Das gespeicherte Passwort wurde mit einem anderen Passwortschlüssel versiegelt und kann nicht gelesen werden. Geben Sie das Passwort erneut ein.</translation>
    </message>
    <message>
        <source>another Kestrova keeps the recovery copies</source>
        <translation>ein anderes Kestrova verwaltet die Wiederherstellungskopien</translation>
    </message>
</context>
<context>
    <name>kestrova::TableSizeDialog</name>
    <message>
        <source>Insert Table</source>
        <translation>Tabelle einfügen</translation>
    </message>
    <message>
        <source>&amp;Rows:</source>
        <translation>&amp;Zeilen:</translation>
    </message>
    <message>
        <source>&amp;Columns:</source>
        <translation>&amp;Spalten:</translation>
    </message>
</context>
<context>
    <name>kestrova::Upload</name>
    <message>
        <source>Cannot read the file %1: %2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Cannot find the server: %1. Check the server name.</source>
        <translation>Der Server wurde nicht gefunden: %1. Prüfen Sie den Servernamen.</translation>
    </message>
    <message>
        <source>Cannot connect to the server: %1. Check the server name and port, and that the server is running.</source>
        <translation>Keine Verbindung zum Server: %1. Prüfen Sie Servername und Port und ob der Server läuft.</translation>
    </message>
    <message>
        <source>Error initializing FTP connection.</source>
        <translation>Fehler beim Aufbau der FTP-Verbindung.</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535, or 0 for the standard port.</source>
        <translation>Der Port muss eine Zahl von 1 bis 65535 sein, oder 0 für den Standardport.</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>The %1 holds a line break, which no FTP server takes. Type it again without one.</source>
        <translation>%1 enthält einen Zeilenumbruch, den kein FTP-Server annimmt. Geben Sie ihn ohne Zeilenumbruch erneut ein.</translation>
    </message>
    <message>
        <source>No server is set up for this connection.</source>
        <translation>Für diese Verbindung ist kein Server eingerichtet.</translation>
    </message>
    <message>
        <source>Changing remote directory to </source>
        <translation>Wechsle auf dem Server in den Ordner </translation>
    </message>
    <message>
        <source>Error during FTP CD operation.</source>
        <translation>Fehler beim FTP-Ordnerwechsel (CD).</translation>
    </message>
    <message>
        <source>Error during FTP MKD operation.</source>
        <translation>Fehler beim Anlegen eines FTP-Ordners (MKD).</translation>
    </message>
    <message>
        <source>Error during FTP Put operation.</source>
        <translation>Fehler beim Senden per FTP (Put).</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>Error during FTP Get operation.</source>
        <translation>Fehler beim Abrufen per FTP (Get).</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds a line break, which an FTP server cannot take. Rename it and try again.</source>
        <translation>Der Name &quot;%1&quot; enthält einen Zeilenumbruch, den ein FTP-Server nicht annehmen kann. Benennen Sie die Datei um und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The FTP connection cannot be set up.</source>
        <translation>Die FTP-Verbindung kann nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source>The server&apos;s last reply never ended, so the command cannot be taken as done. Try again; if it happens again, ask the server&apos;s administrator.</source>
        <translation>Die letzte Antwort des Servers wurde nie beendet, daher gilt der Befehl nicht als ausgeführt. Versuchen Sie es erneut; tritt es wieder auf, fragen Sie den Administrator des Servers.</translation>
    </message>
    <message>
        <source>The connection to the server was lost, so the server&apos;s current folder is no longer known. Start the upload again.</source>
        <translation>Die Verbindung zum Server ist abgebrochen, daher ist der aktuelle Ordner auf dem Server nicht mehr bekannt. Starten Sie das Hochladen erneut.</translation>
    </message>
    <message>
        <source>The server refused the login (%1). Check the user name and password.</source>
        <translation>Der Server hat die Anmeldung abgelehnt (%1). Prüfen Sie Benutzername und Passwort.</translation>
    </message>
    <message>
        <source>The server %1 does not answer. Check the server name and port, or try again later.</source>
        <translation>Der Server %1 antwortet nicht. Prüfen Sie Servername und Port oder versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The server stopped answering: %1. Try again later.</source>
        <translation>Der Server antwortet nicht mehr: %1. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted: %1. Check the server address, or name the certificate authority that signed the server&apos;s certificate.</source>
        <translation>Dem Zertifikat des Servers wird nicht vertraut: %1. Prüfen Sie die Serveradresse oder geben Sie die Zertifizierungsstelle an, die das Zertifikat des Servers signiert hat.</translation>
    </message>
    <message>
        <source>A secure connection to the server failed: %1. Check that the server offers FTP over TLS this way.</source>
        <translation>Die sichere Verbindung zum Server ist fehlgeschlagen: %1. Prüfen Sie, ob der Server FTP über TLS auf diese Weise anbietet.</translation>
    </message>
    <message>
        <source>The transfer failed: %1. Check the connection to the server and try again.</source>
        <translation>Die Übertragung ist fehlgeschlagen: %1. Prüfen Sie die Verbindung zum Server und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The server did not confirm the size of the stored file %1 (%2), so the upload cannot be trusted. Upload the file again.</source>
        <translation>Der Server hat die Größe der gespeicherten Datei %1 nicht bestätigt (%2), daher ist der Übertragung nicht zu trauen. Laden Sie die Datei erneut hoch.</translation>
    </message>
    <message>
        <source>The server kept only %1 of the %2 bytes of %3. Upload the file again.</source>
        <translation>Der Server hat nur %1 der %2 Bytes von %3 behalten. Laden Sie die Datei erneut hoch.</translation>
    </message>
    <message>
        <source>Cannot write the file %1: %2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The SFTP connection cannot be set up.</source>
        <translation>Die SFTP-Verbindung kann nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source>The server refused it: %1.</source>
        <translation>Der Server hat abgelehnt: %1.</translation>
    </message>
    <message>
        <source>The server&apos;s key could not be checked: %1. Nothing was sent.</source>
        <translation>Der Schlüssel des Servers konnte nicht geprüft werden: %1. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>The server %1 stopped answering: %2. Try again later.</source>
        <translation>Der Server %1 antwortet nicht mehr: %2. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The SFTP connection failed: %1. Check the connection to the server and try again.</source>
        <translation>Die SFTP-Verbindung ist fehlgeschlagen: %1. Prüfen Sie die Verbindung zum Server und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The server refused the login as %1. Check the user name and password.</source>
        <translation>Der Server hat die Anmeldung als %1 abgelehnt. Prüfen Sie Benutzername und Passwort.</translation>
    </message>
    <message>
        <source>The server refused the login as %1 with the key %2. Check the user name and the key&apos;s passphrase, and that the key&apos;s public half (%2.pub) is in that user&apos;s ~/.ssh/authorized_keys on the server.</source>
        <translation>Der Server hat die Anmeldung als %1 mit dem Schlüssel %2 abgelehnt. Prüfen Sie den Benutzernamen und die Passphrase des Schlüssels und ob dessen öffentlicher Teil (%2.pub) auf dem Server in ~/.ssh/authorized_keys dieses Benutzers steht.</translation>
    </message>
    <message>
        <source> RSA keys are signed here with SHA-1, which newer servers refuse: an ed25519 key (ssh-keygen -t ed25519) works with every current server.</source>
        <translation> RSA-Schlüssel werden hier mit SHA-1 signiert, was neuere Server ablehnen: Ein ed25519-Schlüssel (ssh-keygen -t ed25519) funktioniert mit jedem aktuellen Server.</translation>
    </message>
    <message>
        <source>The server %1 is not known yet: its %2 key has the fingerprint %3. It was not trusted, so nothing was sent. Check the fingerprint with the server&apos;s administrator; then trust the key when the upload window asks, or give it to kestrova-cli with --hostkey.</source>
        <translation>Der Server %1 ist noch nicht bekannt: Sein %2-Schlüssel hat den Fingerabdruck %3. Ihm wurde nicht vertraut, daher wurde nichts gesendet. Prüfen Sie den Fingerabdruck mit dem Administrator des Servers; vertrauen Sie dem Schlüssel dann, wenn das Fenster zum Hochladen fragt, oder übergeben Sie ihn kestrova-cli mit --hostkey.</translation>
    </message>
    <message>
        <source>WARNING: the identity of the server %1 has changed, which may be an attack (someone posing as the server). Its %2 key now has the fingerprint %3, but the key known for it in %4 has the fingerprint %5. Nothing was sent. If the server&apos;s administrator confirms the new key, remove the old one from %4 and upload again.</source>
        <translation>WARNUNG: Die Identität des Servers %1 hat sich geändert; das kann ein Angriff sein (jemand gibt sich als der Server aus). Sein %2-Schlüssel hat jetzt den Fingerabdruck %3, der in %4 bekannte Schlüssel aber den Fingerabdruck %5. Es wurde nichts gesendet. Bestätigt der Administrator des Servers den neuen Schlüssel, entfernen Sie den alten aus %4 und laden Sie erneut hoch.</translation>
    </message>
    <message>
        <source>The server %1 showed a %2 key with the fingerprint %3, not the expected %4. This may be an attack (someone posing as the server), so nothing was sent. Check the fingerprint with the server&apos;s administrator.</source>
        <translation>Der Server %1 hat einen %2-Schlüssel mit dem Fingerabdruck %3 vorgelegt, nicht den erwarteten %4. Das kann ein Angriff sein (jemand gibt sich als der Server aus), daher wurde nichts gesendet. Prüfen Sie den Fingerabdruck mit dem Administrator des Servers.</translation>
    </message>
    <message>
        <source>The server&apos;s key could not be added to %1: %2. Check that the folder can be written.</source>
        <translation>Der Schlüssel des Servers konnte nicht zu %1 hinzugefügt werden: %2. Prüfen Sie, ob in den Ordner geschrieben werden kann.</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>sie ist beschädigt</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>sie kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>it holds no private key (a public key ends in .pub; choose the file without it)</source>
        <translation>sie enthält keinen privaten Schlüssel (ein öffentlicher Schlüssel endet auf .pub; wählen Sie die Datei ohne diese Endung)</translation>
    </message>
    <message>
        <source>it holds no private key</source>
        <translation>sie enthält keinen privaten Schlüssel</translation>
    </message>
    <message>
        <source>Error initializing SFTP connection.</source>
        <translation>Fehler beim Aufbau der SFTP-Verbindung.</translation>
    </message>
    <message>
        <source>Connecting to %1 as %2</source>
        <translation>Verbinde mit %1 als %2</translation>
    </message>
    <message>
        <source>Error during the FTP login.</source>
        <translation>Fehler bei der FTP-Anmeldung.</translation>
    </message>
    <message>
        <source>The server did not say which folder the login starts in (%1), so the remote folder cannot be found.</source>
        <translation>Der Server hat nicht mitgeteilt, in welchem Ordner die Anmeldung beginnt (%1), daher lässt sich der Ordner auf dem Server nicht finden.</translation>
    </message>
    <message>
        <source>The remote folder %1 is not there yet: the upload will make it.</source>
        <translation>Der Ordner %1 auf dem Server existiert noch nicht: Er wird beim Hochladen angelegt.</translation>
    </message>
    <message>
        <source>The remote folder %1 does not exist and could not be made: %2</source>
        <translation>Der Ordner %1 auf dem Server existiert nicht und konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Reading the files to upload</source>
        <translation>Lese die hochzuladenden Dateien</translation>
    </message>
    <message>
        <source>Error during FTP DELE operation.</source>
        <translation>Fehler beim Löschen per FTP (DELE).</translation>
    </message>
    <message>
        <source>The record of what was published could not be saved (%1): the next upload of changed files sends them all again.</source>
        <translation>Die Aufzeichnung der veröffentlichten Dateien konnte nicht gespeichert werden (%1): Das nächste Hochladen geänderter Dateien sendet alle erneut.</translation>
    </message>
    <message>
        <source>The file %1 is not on the server after its upload. Upload it again.</source>
        <translation>Die Datei %1 ist nach dem Hochladen nicht auf dem Server. Laden Sie sie erneut hoch.</translation>
    </message>
    <message>
        <source>The server&apos;s listing of the folder %1 goes on past %2 MiB, far longer than any real folder&apos;s, so it was not read to its end. Ask the server&apos;s administrator to check the folder.</source>
        <translation>Die Auflistung des Ordners %1 durch den Server geht über %2 MiB hinaus, weit mehr als bei jedem echten Ordner, daher wurde sie nicht bis zum Ende gelesen. Bitten Sie den Administrator des Servers, den Ordner zu prüfen.</translation>
    </message>
    <message>
        <source>WARNING: REVOKED HOST KEY DETECTED. The server %1 showed the %2 key with the fingerprint %3, which %4 marks as revoked: it must never be accepted. Someone may be posing as the server, or the server still uses a key it should no longer use. Nothing was sent. Ask the server&apos;s administrator for the server&apos;s current key.</source>
        <translation>WARNUNG: WIDERRUFENER HOST-SCHLÜSSEL ERKANNT. Der Server %1 hat den %2-Schlüssel mit dem Fingerabdruck %3 vorgelegt, den %4 als widerrufen kennzeichnet: Er darf nie angenommen werden. Vielleicht gibt sich jemand als der Server aus, oder der Server verwendet noch einen Schlüssel, den er nicht mehr verwenden sollte. Es wurde nichts gesendet. Fragen Sie den Administrator des Servers nach dem aktuellen Schlüssel des Servers.</translation>
    </message>
    <message>
        <source>The server does not list the folder %1 (%2): every file goes there, and which files are unchanged cannot be proven.</source>
        <translation>Der Server listet den Ordner %1 nicht auf (%2): Jede Datei wird dorthin gesendet, und welche Dateien unverändert sind, lässt sich nicht nachweisen.</translation>
    </message>
    <message>
        <source>Error initializing WebDAV connection.</source>
        <translation>Fehler beim Einrichten der WebDAV-Verbindung.</translation>
    </message>
    <message>
        <source>The WebDAV connection cannot be set up.</source>
        <translation>Die WebDAV-Verbindung kann nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source>The server sends the request to another address (%1, to %2). Enter the server&apos;s WebDAV address as it gives it.</source>
        <translation>Der Server leitet die Anfrage an eine andere Adresse weiter (%1, nach %2). Geben Sie die WebDAV-Adresse des Servers so ein, wie er sie nennt.</translation>
    </message>
    <message>
        <source>A secure connection to the server failed: %1. Check that the server offers HTTPS at this address (dav:// is plain HTTP).</source>
        <translation>Eine sichere Verbindung zum Server ist fehlgeschlagen: %1. Prüfen Sie, ob der Server unter dieser Adresse HTTPS anbietet (dav:// ist einfaches HTTP).</translation>
    </message>
    <message>
        <source>The server&apos;s answer (%1) is no WebDAV listing of %2. Check that the address is the server&apos;s WebDAV address, such as davs://cloud.example.com/remote.php/dav/files/USER for Nextcloud.</source>
        <translation>Die Antwort des Servers (%1) ist keine WebDAV-Auflistung von %2. Prüfen Sie, ob die Adresse die WebDAV-Adresse des Servers ist, etwa davs://cloud.example.com/remote.php/dav/files/BENUTZER bei Nextcloud.</translation>
    </message>
    <message>
        <source>The server has no folder %1 (%2). Check the address.</source>
        <translation>Der Server hat keinen Ordner %1 (%2). Prüfen Sie die Adresse.</translation>
    </message>
    <message>
        <source>%1 is no folder on the server.</source>
        <translation>%1 ist kein Ordner auf dem Server.</translation>
    </message>
    <message>
        <source>The server&apos;s listing of %1 does not name the folder itself, so what it holds is not known.</source>
        <translation>Die Auflistung von %1 durch den Server nennt den Ordner selbst nicht, daher ist unbekannt, was er enthält.</translation>
    </message>
    <message>
        <source>The bucket name is not one that object storage allows: 3 to 63 lower-case letters, digits, dots and hyphens. Enter the address as s3://BUCKET or s3://BUCKET/folder.</source>
        <translation>Diesen Bucket-Namen lässt der Objektspeicher nicht zu: erlaubt sind 3 bis 63 Kleinbuchstaben, Ziffern, Punkte und Bindestriche. Geben Sie die Adresse als s3://BUCKET oder s3://BUCKET/ordner ein.</translation>
    </message>
    <message>
        <source>The folder in the address must not hold &quot;.&quot; or &quot;..&quot; as a part. Enter it as s3://BUCKET/folder.</source>
        <translation>Der Ordner in der Adresse darf &quot;.&quot; oder &quot;..&quot; nicht als Teil enthalten. Geben Sie ihn als s3://BUCKET/ordner ein.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a region name, such as eu-central-1, or auto for Cloudflare R2.</source>
        <translation>&quot;%1&quot; ist kein Regionsname wie eu-central-1 oder auto für Cloudflare R2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an endpoint address. Enter it as https://host or http://host:port, such as https://ACCOUNT.r2.cloudflarestorage.com, or leave it empty for AWS.</source>
        <translation>&quot;%1&quot; ist keine Endpunktadresse. Geben Sie sie als https://host oder http://host:port ein, etwa https://KONTO.r2.cloudflarestorage.com, oder lassen Sie das Feld für AWS leer.</translation>
    </message>
    <message>
        <source>The connection to the object storage cannot be set up.</source>
        <translation>Die Verbindung zum Objektspeicher kann nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source>The storage %1 stopped answering: %2. Try again later.</source>
        <translation>Der Speicher %1 antwortet nicht mehr: %2. Versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>The storage&apos;s certificate could not be checked: %1. Check the endpoint. Nothing was sent.</source>
        <translation>Das Zertifikat des Speichers konnte nicht geprüft werden: %1. Prüfen Sie den Endpunkt. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>The connection to the storage failed: %1. Check the endpoint and the connection, and try again.</source>
        <translation>Die Verbindung zum Speicher ist fehlgeschlagen: %1. Prüfen Sie den Endpunkt und die Verbindung, und versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>The storage refused the request&apos;s signature (SignatureDoesNotMatch): the secret access key is not the one of the access key ID %1. Check the secret key.</source>
        <translation>Der Speicher hat die Signatur der Anfrage abgelehnt (SignatureDoesNotMatch): Der geheime Zugriffsschlüssel gehört nicht zur Zugriffsschlüssel-ID %1. Prüfen Sie den geheimen Schlüssel.</translation>
    </message>
    <message>
        <source>The storage does not know the access key ID %1 (InvalidAccessKeyId). Check the access key ID, the endpoint and the region.</source>
        <translation>Der Speicher kennt die Zugriffsschlüssel-ID %1 nicht (InvalidAccessKeyId). Prüfen Sie die Zugriffsschlüssel-ID, den Endpunkt und die Region.</translation>
    </message>
    <message>
        <source>The storage denied access (AccessDenied): the access key %1 may not do this in the bucket %2. Give it the right to list, write and delete objects there.</source>
        <translation>Der Speicher hat den Zugriff verweigert (AccessDenied): Der Zugriffsschlüssel %1 darf dies im Bucket %2 nicht. Geben Sie ihm dort das Recht, Objekte aufzulisten, zu schreiben und zu löschen.</translation>
    </message>
    <message>
        <source>The bucket %1 does not exist (NoSuchBucket). Check the bucket name, the endpoint and the region.</source>
        <translation>Den Bucket %1 gibt es nicht (NoSuchBucket). Prüfen Sie den Bucket-Namen, den Endpunkt und die Region.</translation>
    </message>
    <message>
        <source>This computer&apos;s clock differs too much from the storage&apos;s (RequestTimeTooSkewed), so the storage refuses its requests. Set the clock right (turn on the automatic time), then upload again.</source>
        <translation>Die Uhr dieses Computers weicht zu sehr von der des Speichers ab (RequestTimeTooSkewed), deshalb lehnt der Speicher seine Anfragen ab. Stellen Sie die Uhr richtig (schalten Sie die automatische Zeit ein) und laden Sie dann noch einmal hoch.</translation>
    </message>
    <message>
        <source>The bucket %1 is not in the region %2 (%3). Enter the bucket&apos;s region.</source>
        <translation>Der Bucket %1 liegt nicht in der Region %2 (%3). Geben Sie die Region des Buckets ein.</translation>
    </message>
    <message>
        <source>The storage refused it (%1).</source>
        <translation>Der Speicher hat es abgelehnt (%1).</translation>
    </message>
    <message>
        <source>The storage refused it (%1): %2</source>
        <translation>Der Speicher hat es abgelehnt (%1): %2</translation>
    </message>
    <message>
        <source>The storage&apos;s listing of %1 could not be read.</source>
        <translation>Die Auflistung von %1 durch den Speicher konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The storage&apos;s listing of %1 does not say where it goes on.</source>
        <translation>Die Auflistung von %1 durch den Speicher sagt nicht, wo sie weitergeht.</translation>
    </message>
    <message>
        <source>%1 is no object name.</source>
        <translation>%1 ist kein Objektname.</translation>
    </message>
    <message>
        <source>Object storage renames nothing.</source>
        <translation>Ein Objektspeicher benennt nichts um.</translation>
    </message>
    <message>
        <source>The storage&apos;s copy of %1 is not the file sent (its ETag is %2, the file&apos;s MD5 %3): the file changed while it was sent, or the bucket encrypts with a key of its own. Upload the file again.</source>
        <translation>Die Kopie von %1 im Speicher ist nicht die gesendete Datei (ihr ETag ist %2, die MD5-Summe der Datei %3): Die Datei hat sich beim Senden geändert, oder der Bucket verschlüsselt mit einem eigenen Schlüssel. Laden Sie die Datei noch einmal hoch.</translation>
    </message>
    <message>
        <source>The git host refused the login to %1 (%2). Check the user name and the token in the password box, and that the token may write to the repository.</source>
        <translation>Der Git-Host hat die Anmeldung bei %1 abgelehnt (%2). Prüfen Sie den Benutzernamen und das Token im Passwortfeld und ob das Token in das Repository schreiben darf.</translation>
    </message>
    <message>
        <source>The git host refused the login to %1 with the key %2 (%3). Check that the key&apos;s public half (%2.pub) is added to your account or to the repository as a key that may write.</source>
        <translation>Der Git-Host hat die Anmeldung bei %1 mit dem Schlüssel %2 abgelehnt (%3). Prüfen Sie, ob der öffentliche Teil des Schlüssels (%2.pub) Ihrem Konto oder dem Repository als Schlüssel mit Schreibrecht hinzugefügt ist.</translation>
    </message>
    <message>
        <source>The repository %1 was not found, or this login may not see it (%2). Check the address in the server box.</source>
        <translation>Das Repository %1 wurde nicht gefunden, oder diese Anmeldung darf es nicht sehen (%2). Prüfen Sie die Adresse im Feld „Server“.</translation>
    </message>
    <message>
        <source>Git cannot be set up.</source>
        <translation>Git lässt sich nicht einrichten.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a branch name git takes. Enter a name such as gh-pages.</source>
        <translation>„%1“ ist kein Zweigname, den Git annimmt. Geben Sie einen Namen wie gh-pages ein.</translation>
    </message>
    <message>
        <source>The copy of the branch cannot be made in %1: %2. Check that the data folder can be written.</source>
        <translation>Die Kopie des Zweigs kann in %1 nicht angelegt werden: %2. Prüfen Sie, ob in den Datenordner geschrieben werden kann.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a repository address git can use: %2.</source>
        <translation>„%1“ ist keine Repository-Adresse, die Git verwenden kann: %2.</translation>
    </message>
    <message>
        <source>The branch %1 fetched from the host cannot be read: %2.</source>
        <translation>Der vom Host geholte Zweig %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The branch has no folder %1.</source>
        <translation>Der Zweig hat keinen Ordner %1.</translation>
    </message>
    <message>
        <source>%1 is a file or a link on the branch, not a folder: nothing is written through it.</source>
        <translation>%1 ist auf dem Zweig eine Datei oder ein Link, kein Ordner: Darüber wird nichts geschrieben.</translation>
    </message>
    <message>
        <source>The branch has no file %1.</source>
        <translation>Der Zweig hat keine Datei %1.</translation>
    </message>
    <message>
        <source>%1 is a folder on the branch.</source>
        <translation>%1 ist auf dem Zweig ein Ordner.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The file %1 changed while it was read. Upload it again.</source>
        <translation>Die Datei %1 hat sich beim Lesen geändert. Laden Sie sie noch einmal hoch.</translation>
    </message>
    <message>
        <source>The commit on the branch %1 cannot be made: %2.</source>
        <translation>Der Commit auf dem Zweig %1 kann nicht erstellt werden: %2.</translation>
    </message>
    <message>
        <source>The host refused the push to the branch %1: %2. The branch may be protected: allow pushes to it in the repository&apos;s settings, or choose another branch.</source>
        <translation>Der Host hat den Push auf den Zweig %1 abgelehnt: %2. Der Zweig ist vielleicht geschützt: Erlauben Sie Pushes darauf in den Einstellungen des Repositorys, oder wählen Sie einen anderen Zweig.</translation>
    </message>
    <message>
        <source>The branch was not fetched.</source>
        <translation>Der Zweig wurde nicht geholt.</translation>
    </message>
    <message>
        <source>The branch %1 moved on the host twice while this upload pushed to it, so nothing was published. Upload again.</source>
        <translation>Der Zweig %1 hat sich auf dem Host zweimal geändert, während dieses Hochladen darauf pushte, deshalb wurde nichts veröffentlicht. Laden Sie noch einmal hoch.</translation>
    </message>
    <message>
        <source>Nothing was published: a step above failed, and the branch takes the page whole or not at all. Correct what failed and upload again.</source>
        <translation>Nichts wurde veröffentlicht: Ein Schritt oben ist fehlgeschlagen, und der Zweig nimmt die Seite ganz oder gar nicht auf. Beheben Sie den Fehler, und laden Sie noch einmal hoch.</translation>
    </message>
    <message>
        <source>Error during the publish.</source>
        <translation>Fehler beim Veröffentlichen.</translation>
    </message>
    <message>
        <source>The branch could not be fetched from %1: %2. Check the address and the connection to the host, and try again.</source>
        <translation>Der Zweig konnte nicht von %1 geholt werden: %2. Prüfen Sie die Adresse und die Verbindung zum Host, und versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>The commit could not be pushed to %1: %2. Check the connection to the host, and try again.</source>
        <translation>Der Commit konnte nicht zu %1 gepusht werden: %2. Prüfen Sie die Verbindung zum Host, und versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified (%2), so nothing was sent. If the host uses a certificate authority of its own, give it in the Trusted CA File box (kestrova-cli: --cacert).</source>
        <translation>Das Zertifikat von %1 konnte nicht geprüft werden (%2), deshalb wurde nichts gesendet. Verwendet der Host eine eigene Zertifizierungsstelle, geben Sie sie im Feld „Vertrauenswürdige Zertifizierungsstelle“ an (kestrova-cli: --cacert).</translation>
    </message>
    <message>
        <source>The token is never sent over http://, where anyone on the way could read it. Enter the repository&apos;s https:// address.</source>
        <translation>Das Token wird nie über http:// gesendet, wo jeder auf dem Weg es lesen könnte. Geben Sie die https://-Adresse des Repositorys ein.</translation>
    </message>
    <message>
        <source>The copy of the branch in %1 cannot be updated: %2. It is made anew: upload again.</source>
        <translation>Die Kopie des Zweigs in %1 kann nicht aktualisiert werden: %2. Sie wird neu angelegt: Laden Sie noch einmal hoch.</translation>
    </message>
</context>
<context>
    <name>kestrova::frmLoadFile</name>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Open an earlier software wizard data.</source>
        <translation>Frühere Daten aus dem Software-Assistenten öffnen.</translation>
    </message>
    <message>
        <source>Open an HTML file for editing.</source>
        <translation>Eine HTML-Datei zum Bearbeiten öffnen.</translation>
    </message>
    <message>
        <source>Please note that this will NOT populate the Wizard with the old data.</source>
        <translation>Bitte beachten Sie: Dies füllt den Assistenten NICHT mit den alten Daten.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select this option if you want to continue working with an earlier wizard data. This will open the wizard with all the data that you were working with.</source>
        <translation>Wählen Sie diese Option, wenn Sie mit früheren Daten aus dem Assistenten weiterarbeiten möchten. Der Assistent öffnet sich dann mit allen Daten, an denen Sie gearbeitet haben.</translation>
    </message>
    <message>
        <source>Select this option if you want to open any HTML file for editing.</source>
        <translation>Wählen Sie diese Option, wenn Sie eine beliebige HTML-Datei bearbeiten möchten.</translation>
    </message>
    <message>
        <source>Open one of the pages and projects opened last.</source>
        <translation>Eine der zuletzt geöffneten Seiten und Projekte öffnen.</translation>
    </message>
    <message>
        <source>%1  (%2)</source>
        <translation>%1  (%2)</translation>
    </message>
    <message>
        <source>%1  (wizard project)</source>
        <translation>%1  (Projekt des Assistenten)</translation>
    </message>
</context>
<context>
    <name>kestrova::frmMain</name>
    <message>
        <source>Please save this file first</source>
        <translation>Bitte speichern Sie diese Datei zuerst</translation>
    </message>
    <message>
        <source>This will clear all your work. Are you sure you want to continue?</source>
        <translation>Dadurch wird Ihre gesamte Arbeit verworfen. Möchten Sie wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Page not saved yet</source>
        <translation>Seite noch nicht gespeichert</translation>
    </message>
    <message>
        <source>a page not saved yet</source>
        <translation>einer noch nicht gespeicherten Seite</translation>
    </message>
    <message>
        <source>The recovery copy of the edits could not be written: %1</source>
        <translation>Die Wiederherstellungskopie der Änderungen konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>« Start by selecting an option from here</source>
        <translation>« Beginnen Sie hier mit einer Option</translation>
    </message>
    <message>
        <source>WYSIWYG Editor View</source>
        <translation>WYSIWYG-Editor</translation>
    </message>
    <message>
        <source>HTML Source Code View</source>
        <translation>HTML-Quelltext</translation>
    </message>
    <message>
        <source>Page Preview</source>
        <translation>Seitenvorschau</translation>
    </message>
    <message>
        <source>The page could not be written to %1.

%2

Check that the folder exists and that you may write to it, or save the page under another name.</source>
        <translation>Die Seite konnte nicht nach %1 geschrieben werden.

%2

Prüfen Sie, ob der Ordner existiert und Sie darin schreiben dürfen, oder speichern Sie die Seite unter einem anderen Namen.</translation>
    </message>
    <message>
        <source>Save changes to the page before opening the generated page?</source>
        <translation>Änderungen an der Seite speichern, bevor die erzeugte Seite geöffnet wird?</translation>
    </message>
    <message>
        <source>The page %1 could not be read.

%2

Check that the file exists and that you may read it.</source>
        <translation>Die Seite %1 konnte nicht gelesen werden.

%2

Prüfen Sie, ob die Datei existiert und Sie sie lesen dürfen.</translation>
    </message>
    <message>
        <source>Save the changes to the project, which has no name yet?</source>
        <translation>Änderungen am Projekt speichern, das noch keinen Namen hat?</translation>
    </message>
    <message>
        <source>Save the changes to the project %1?</source>
        <translation>Änderungen am Projekt %1 speichern?</translation>
    </message>
    <message>
        <source>The page %1 is no longer there. Open it from where it is now.</source>
        <translation>Die Seite %1 ist nicht mehr vorhanden. Öffnen Sie sie an ihrem jetzigen Ort.</translation>
    </message>
    <message>
        <source>The file %1 does not exist. Check its name and open it again.</source>
        <translation>Die Datei %1 existiert nicht. Prüfen Sie den Namen und öffnen Sie sie erneut.</translation>
    </message>
    <message>
        <source>Another project named %1 is already in %2. Rename %3 and open it again, or open that project with Open.</source>
        <translation>In %2 gibt es bereits ein anderes Projekt namens %1. Benennen Sie %3 um und öffnen Sie es erneut, oder öffnen Sie jenes Projekt mit „Öffnen“.</translation>
    </message>
    <message>
        <source>The project %1 could not be copied into %2: %3. Check that you may write there and open it again.</source>
        <translation>Das Projekt %1 konnte nicht nach %2 kopiert werden: %3. Prüfen Sie, ob Sie dort schreiben dürfen, und öffnen Sie es erneut.</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>The page was saved, but its dependency list %1.files could not be written: %2. Upload would leave out files the page uses; free some space or check the folder, then save again.</source>
        <translation>Die Seite wurde gespeichert, aber ihre Abhängigkeitsliste %1.files konnte nicht geschrieben werden: %2. Beim Hochladen würden Dateien fehlen, die die Seite nutzt; geben Sie Speicherplatz frei oder prüfen Sie den Ordner und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>Please save this file first.</source>
        <translation>Bitte speichern Sie diese Datei zuerst.</translation>
    </message>
    <message>
        <source>Website: %1
Address: %2

For help on using this software, press F1. 

Now you will be taken to the website of %3, to get the latest information and updates. Please make sure that you are connected to the internet</source>
        <translation>Website: %1
Adresse: %2

Hilfe zur Bedienung dieses Programms erhalten Sie mit F1. 

Sie werden jetzt zur Website von %3 geleitet, wo Sie aktuelle Informationen und Updates finden. Bitte stellen Sie sicher, dass Sie mit dem Internet verbunden sind</translation>
    </message>
    <message>
        <source>Save changes to the page before closing?</source>
        <translation>Änderungen an der Seite vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Views of the page</source>
        <translation>Ansichten der Seite</translation>
    </message>
    <message>
        <source>Replaced 1 match.</source>
        <translation>1 Treffer ersetzt.</translation>
    </message>
    <message>
        <source>Replaced %1 matches.</source>
        <translation>%1 Treffer ersetzt.</translation>
    </message>
    <message>
        <source>1 word</source>
        <translation>1 Wort</translation>
    </message>
    <message>
        <source>%1 words</source>
        <translation>%1 Wörter</translation>
    </message>
    <message>
        <source>1 min to read</source>
        <translation>1 Min. Lesezeit</translation>
    </message>
    <message>
        <source>%1 min to read</source>
        <translation>%1 Min. Lesezeit</translation>
    </message>
</context>
<context>
    <name>kestrova::frmWizard</name>
    <message>
        <source>STEP %1 OF %2</source>
        <translation>SCHRITT %1 VON %2</translation>
    </message>
    <message>
        <source>a project without a name</source>
        <translation>einem Projekt ohne Namen</translation>
    </message>
    <message>
        <source>the project %1</source>
        <translation>dem Projekt %1</translation>
    </message>
    <message>
        <source>The edits could not be restored: %1. Free some space and open the wizard again.</source>
        <translation>Die Änderungen konnten nicht wiederhergestellt werden: %1. Geben Sie Speicherplatz frei und öffnen Sie den Assistenten erneut.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>About your software</source>
        <translation>Über Ihre Software</translation>
    </message>
    <message>
        <source>Open Existing</source>
        <translation>Öffnen …</translation>
    </message>
    <message>
        <source>Name of Software :</source>
        <translation>Name der Software :</translation>
    </message>
    <message>
        <source>One Liner catch phrase :</source>
        <translation>Slogan in einer Zeile :</translation>
    </message>
    <message>
        <source>Keywords :</source>
        <translation>Schlüsselwörter :</translation>
    </message>
    <message>
        <source>Contact URL/Email :</source>
        <translation>Kontakt-URL/E-Mail :</translation>
    </message>
    <message>
        <source>Affiliates URL/Email :</source>
        <translation>Partner-URL/E-Mail :</translation>
    </message>
    <message>
        <source>Web address of this page&apos;s site :</source>
        <translation>Webadresse der Website dieser Seite :</translation>
    </message>
    <message>
        <source>The address of the folder on your web site that the page goes to. With it, the page gives search engines and social networks its own full address and its picture&apos;s.</source>
        <translation>Die Adresse des Ordners auf Ihrer Website, in den die Seite kommt. Damit nennt die Seite Suchmaschinen und sozialen Netzwerken ihre eigene vollständige Adresse und die ihres Bildes.</translation>
    </message>
    <message>
        <source>If you had 30 seconds to explain your software, what would you say...</source>
        <translation>Wenn Sie Ihre Software in 30 Sekunden erklären müssten, was würden Sie sagen …</translation>
    </message>
    <message>
        <source>Select a copyright message for your web page.</source>
        <translation>Wählen Sie einen Copyright-Hinweis für Ihre Webseite.</translation>
    </message>
    <message>
        <source>Select an existing software...</source>
        <translation>Vorhandene Software auswählen …</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>The problem and your answer</source>
        <translation>Das Problem und Ihre Lösung</translation>
    </message>
    <message>
        <source>Write about the problem that this software solves...</source>
        <translation>Beschreiben Sie das Problem, das diese Software löst …</translation>
    </message>
    <message>
        <source>Write about how it solves the problem...</source>
        <translation>Beschreiben Sie, wie sie das Problem löst …</translation>
    </message>
    <message>
        <source>Write about what benefits your users get by using your software</source>
        <translation>Beschreiben Sie, welchen Nutzen Ihre Anwender von Ihrer Software haben</translation>
    </message>
    <message>
        <source>Write about why this software is better than other related software available in the market.</source>
        <translation>Beschreiben Sie, warum diese Software besser ist als vergleichbare Software auf dem Markt.</translation>
    </message>
    <message>
        <source>A picture of your product</source>
        <translation>Ein Bild Ihres Produkts</translation>
    </message>
    <message>
        <source>Select a screenshot/box shot of your product. It should be jpg/jpeg/gif format</source>
        <translation>Wählen Sie einen Screenshot oder ein Packungsbild Ihres Produkts. Es sollte im Format JPG/JPEG/GIF vorliegen</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Insert a caption that best describes this image.</source>
        <translation>Geben Sie eine Bildunterschrift ein, die dieses Bild treffend beschreibt.</translation>
    </message>
    <message>
        <source>Questions and answers</source>
        <translation>Fragen und Antworten</translation>
    </message>
    <message>
        <source>Ask yourself, What questions my customers might ask? Add them here.</source>
        <translation>Fragen Sie sich: Welche Fragen könnten meine Kunden stellen? Tragen Sie sie hier ein.</translation>
    </message>
    <message>
        <source>Give the most convincing answer. Try to use facts and figures to convince them.</source>
        <translation>Geben Sie die überzeugendste Antwort. Überzeugen Sie mit Zahlen und Fakten.</translation>
    </message>
    <message>
        <source>After you have typed your question and answer, click on Add. You can view it by clicking on the list below. You can remove by clicking Remove</source>
        <translation>Wenn Sie Frage und Antwort eingegeben haben, klicken Sie auf „Hinzufügen“. Mit einem Klick in die Liste unten sehen Sie sie sich an; mit „Entfernen“ löschen Sie sie</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Please enter a question</source>
        <translation>Bitte geben Sie eine Frage ein</translation>
    </message>
    <message>
        <source>Please enter an answer</source>
        <translation>Bitte geben Sie eine Antwort ein</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>Funktionen</translation>
    </message>
    <message>
        <source>List down all the features of your software. Make sure you mention ALL OF THEM.</source>
        <translation>Führen Sie alle Funktionen Ihrer Software auf. Achten Sie darauf, WIRKLICH ALLE zu nennen.</translation>
    </message>
    <message>
        <source>Name of the feature :</source>
        <translation>Name der Funktion :</translation>
    </message>
    <message>
        <source>Describe this feature in couple of lines. Also mention what benefit this feature translates to </source>
        <translation>Beschreiben Sie diese Funktion in wenigen Zeilen. Nennen Sie auch, welchen Nutzen sie bringt </translation>
    </message>
    <message>
        <source>After you have typed your feature, click on Add. You can view it by clicking on the list below. You can remove by clicking Remove</source>
        <translation>Wenn Sie die Funktion eingegeben haben, klicken Sie auf „Hinzufügen“. Mit einem Klick in die Liste unten sehen Sie sie sich an; mit „Entfernen“ löschen Sie sie</translation>
    </message>
    <message>
        <source>Please enter a name for the feature</source>
        <translation>Bitte geben Sie einen Namen für die Funktion ein</translation>
    </message>
    <message>
        <source>Please enter the details of %1</source>
        <translation>Bitte geben Sie die Einzelheiten zu %1 ein</translation>
    </message>
    <message>
        <source>The demo download</source>
        <translation>Die Demoversion zum Herunterladen</translation>
    </message>
    <message>
        <source>Please enter the URL where the user can either download a demo</source>
        <translation>Bitte geben Sie die URL an, unter der Anwender eine Demoversion herunterladen können</translation>
    </message>
    <message>
        <source>Please enter a caption that will motivate your user to try the demo</source>
        <translation>Bitte geben Sie einen Text ein, der Anwender zum Ausprobieren der Demoversion bewegt</translation>
    </message>
    <message>
        <source>What should the user&apos;s do when they need help during the demo</source>
        <translation>Was sollen Anwender tun, wenn sie beim Ausprobieren Hilfe brauchen</translation>
    </message>
    <message>
        <source>What are the system requirements, prerequisites etc for the user to try the demo</source>
        <translation>Welche Systemanforderungen und Voraussetzungen gelten für die Demoversion</translation>
    </message>
    <message>
        <source>Testimonials</source>
        <translation>Kundenstimmen</translation>
    </message>
    <message>
        <source>Write down all the good words that others have said about your software.</source>
        <translation>Schreiben Sie auf, was andere Gutes über Ihre Software gesagt haben.</translation>
    </message>
    <message>
        <source>Name of the person :</source>
        <translation>Name der Person :</translation>
    </message>
    <message>
        <source>His/her designation and Organization or URL of his/her website.</source>
        <translation>Position und Organisation der Person oder die URL ihrer Website.</translation>
    </message>
    <message>
        <source>What does that person say about this software. Write how this software solved a problem.</source>
        <translation>Was sagt diese Person über die Software? Schreiben Sie, wie die Software ein Problem gelöst hat.</translation>
    </message>
    <message>
        <source>After you have typed the testimonial, click on Add. You can view it by clicking on the list below. You can remove by clicking Remove</source>
        <translation>Wenn Sie die Kundenstimme eingegeben haben, klicken Sie auf „Hinzufügen“. Mit einem Klick in die Liste unten sehen Sie sie sich an; mit „Entfernen“ löschen Sie sie</translation>
    </message>
    <message>
        <source>Please enter the name of the person who has given this feedback</source>
        <translation>Bitte geben Sie den Namen der Person ein, von der diese Rückmeldung stammt</translation>
    </message>
    <message>
        <source>Please enter some more information about %1</source>
        <translation>Bitte geben Sie weitere Angaben zu %1 ein</translation>
    </message>
    <message>
        <source>What does %1 have to say about this product.</source>
        <translation>Was sagt %1 über dieses Produkt?</translation>
    </message>
    <message>
        <source>The offer</source>
        <translation>Das Angebot</translation>
    </message>
    <message>
        <source>Now lets write some things that motivate your buyers to make the final decision.</source>
        <translation>Schreiben Sie jetzt, was Ihre Käufer zur endgültigen Entscheidung bewegt.</translation>
    </message>
    <message>
        <source>Copy and paste the purchase URL/HTML as provided by your payment gateway.</source>
        <translation>Fügen Sie die Kauf-URL bzw. den HTML-Code Ihres Zahlungsanbieters ein.</translation>
    </message>
    <message>
        <source>What additional incentives will you give to the user if they order the product now.</source>
        <translation>Welche zusätzlichen Anreize bieten Sie, wenn das Produkt jetzt bestellt wird?</translation>
    </message>
    <message>
        <source>What have you got to say to the person who does not want to order it right now.</source>
        <translation>Was sagen Sie jemandem, der jetzt noch nicht bestellen möchte?</translation>
    </message>
    <message>
        <source>What is the MRP of the software :</source>
        <translation>Wie hoch ist der Listenpreis der Software :</translation>
    </message>
    <message>
        <source>And the special offer price :</source>
        <translation>Und der Sonderpreis :</translation>
    </message>
    <message>
        <source>If ordered within</source>
        <translation>Bei Bestellung innerhalb von</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Choose a template</source>
        <translation>Eine Vorlage wählen</translation>
    </message>
    <message>
        <source>Select a template from the list provided below and preview the page.</source>
        <translation>Wählen Sie unten eine Vorlage aus der Liste und sehen Sie sich die Seite in der Vorschau an.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Preview in browser</source>
        <translation>Vorschau im Browser</translation>
    </message>
    <message>
        <source>Generate the page</source>
        <translation>Die Seite erzeugen</translation>
    </message>
    <message>
        <source>Generate the HTML Page...</source>
        <translation>Die HTML-Seite erzeugen …</translation>
    </message>
    <message>
        <source>You can now generate the html page and open it in the inbuilt editor.</source>
        <translation>Sie können die HTML-Seite jetzt erzeugen und im eingebauten Editor öffnen.</translation>
    </message>
    <message>
        <source>Chosen when you first generate the page</source>
        <translation>Wird beim ersten Erzeugen der Seite gewählt</translation>
    </message>
    <message>
        <source>&amp;Generate Page</source>
        <translation>Seite &amp;erzeugen</translation>
    </message>
    <message>
        <source>Help on using Kestrova</source>
        <translation>Hilfe zur Bedienung von Kestrova</translation>
    </message>
    <message>
        <source>Online Help : %1</source>
        <translation>Online-Hilfe : %1</translation>
    </message>
    <message>
        <source>Know more</source>
        <translation>Mehr erfahren</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>Assistent</translation>
    </message>
    <message>
        <source>Wizard :: Step %1 of %2 for %3</source>
        <translation>Assistent :: Schritt %1 von %2 für %3</translation>
    </message>
    <message>
        <source>Please enter a name of the software to save</source>
        <translation>Bitte geben Sie zum Speichern einen Namen für die Software ein</translation>
    </message>
    <message>
        <source>Cannot save the project as %1 (%3). Choose a software name that can be a file name (without &quot;/&quot;), free some space, and check that you may write to %2.</source>
        <translation>Das Projekt kann nicht als %1 gespeichert werden (%3). Wählen Sie einen Softwarenamen, der ein Dateiname sein kann (ohne &quot;/&quot;), geben Sie Speicherplatz frei und prüfen Sie, ob Sie in %2 schreiben dürfen.</translation>
    </message>
    <message>
        <source>Please select an existing software data to load</source>
        <translation>Bitte wählen Sie vorhandene Softwaredaten zum Laden aus</translation>
    </message>
    <message>
        <source>The project %1 is no longer in %2. Choose another with Open Existing.</source>
        <translation>Das Projekt %1 ist nicht mehr in %2. Wählen Sie mit „Öffnen …“ ein anderes.</translation>
    </message>
    <message>
        <source>Wizard :: Step 1 of %1 for %2</source>
        <translation>Assistent :: Schritt 1 von %1 für %2</translation>
    </message>
    <message>
        <source>The page %1 was changed in the editor since it was generated. Generating it again replaces those changes.</source>
        <translation>Die Seite %1 wurde seit dem Erzeugen im Editor geändert. Erneutes Erzeugen ersetzt diese Änderungen.</translation>
    </message>
    <message>
        <source>sales page wizard</source>
        <translation>Verkaufsseiten-Assistent</translation>
    </message>
    <message>
        <source>Saved projects</source>
        <translation>Gespeicherte Projekte</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Vorlage</translation>
    </message>
    <message>
        <source>Preview of the page</source>
        <translation>Vorschau der Seite</translation>
    </message>
    <message>
        <source>Page file</source>
        <translation>Seitendatei</translation>
    </message>
    <message>
        <source>Saved as %1 at %2</source>
        <translation>Gespeichert als %1 um %2</translation>
    </message>
    <message>
        <source>The language of the page: the template&apos;s own words (buttons, headings, navigation) and the prices are written in it, and browsers and search engines are told it.</source>
        <translation>Die Sprache der Seite: In ihr stehen die Wörter der Vorlage (Schaltflächen, Überschriften, Navigation) und die Preise, und Browser und Suchmaschinen erfahren sie.</translation>
    </message>
    <message>
        <source>Page language :</source>
        <translation>Sprache der Seite :</translation>
    </message>
</context>
<context>
    <name>kestrova::maker</name>
    <message>
        <source>Kestrova Site Builder: build a whole product web site</source>
        <translation>Kestrova Site Builder: eine ganze Produkt-Website erstellen</translation>
    </message>
    <message>
        <source>More software from Kestrova Software</source>
        <translation>Weitere Software von Kestrova Software</translation>
    </message>
    <message>
        <source>Kestrova Site Builder</source>
        <translation>Kestrova Site Builder</translation>
    </message>
    <message>
        <source>Grow this sales page into a whole product web site: news, screenshots, downloads and support pages, all from the same project.</source>
        <translation>Machen Sie aus dieser Verkaufsseite eine ganze Produkt-Website: Neuigkeiten, Screenshots, Downloads und Supportseiten, alles aus demselben Projekt.</translation>
    </message>
    <message>
        <source>More from Kestrova Software</source>
        <translation>Mehr von Kestrova Software</translation>
    </message>
    <message>
        <source>Small, careful tools for independent software vendors: release notes, licence keys and mailing lists without the busywork.</source>
        <translation>Kleine, sorgfältige Werkzeuge für unabhängige Softwareanbieter: Versionshinweise, Lizenzschlüssel und Mailinglisten ohne lästige Kleinarbeit.</translation>
    </message>
    <message>
        <source>qrc:/kestrova/editor/welcome.htm</source>
        <comment>the welcome page of this language among the program&apos;s resources, e.g. welcome_de.htm</comment>
        <translation>qrc:/kestrova/editor/welcome_de.htm</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Makes the sales page of a software product and uploads it.</source>
        <translation>Erstellt die Verkaufsseite eines Softwareprodukts und lädt sie hoch.</translation>
    </message>
    <message>
        <source>A page to edit, or a project (.ini) to open in the wizard.</source>
        <translation>Eine zu bearbeitende Seite oder ein Projekt (.ini), das im Assistenten geöffnet wird.</translation>
    </message>
    <message>
        <source>[file]</source>
        <translation>[Datei]</translation>
    </message>
    <message>
        <source>kestrova: started as root, so the browser engine runs without its sandbox. Start Kestrova as an ordinary user to keep it.</source>
        <translation>kestrova: als root gestartet, daher läuft die Browser-Engine ohne ihre Sandbox. Starten Sie Kestrova als gewöhnlicher Benutzer, damit sie erhalten bleibt.</translation>
    </message>
</context>
</TS>
