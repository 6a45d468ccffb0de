<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ResumeFile</name>
    <message>
        <source>The running test cannot be saved in %1, so it could not be resumed after an interruption.</source>
        <translation>Der laufende Test kann nicht in %1 gespeichert werden; nach einer Unterbrechung ließe er sich nicht fortsetzen.</translation>
    </message>
    <message>
        <source>An unfinished test on %1 from %2 was found. Resume it?</source>
        <translation>Ein nicht beendeter Test zu %1 vom %2 wurde gefunden. Fortsetzen?</translation>
    </message>
    <message>
        <source>The file of an unfinished test cannot be read. It has been removed.</source>
        <translation>Die Datei eines nicht beendeten Tests kann nicht gelesen werden. Sie wurde entfernt.</translation>
    </message>
    <message>
        <source>The unfinished test in %1 was saved by a newer version of this program and cannot be resumed with this one.</source>
        <translation>Der nicht beendete Test in %1 wurde von einer neueren Version dieses Programms gespeichert und kann mit dieser nicht fortgesetzt werden.</translation>
    </message>
    <message>
        <source>The pool %1 of the unfinished test is gone. The unfinished test has been removed.</source>
        <translation>Der Fragenkatalog %1 des nicht beendeten Tests ist nicht mehr vorhanden. Der Test wurde entfernt.</translation>
    </message>
    <message>
        <source>The pool %1 has changed since the test was interrupted. The unfinished test has been removed.</source>
        <translation>Der Fragenkatalog %1 wurde seit der Unterbrechung des Tests geändert. Der nicht beendete Test wurde entfernt.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file %1 cannot be read. The program starts with its defaults.</source>
        <translation>Die Einstellungsdatei %1 kann nicht gelesen werden. Das Programm startet mit den Voreinstellungen.</translation>
    </message>
    <message>
        <source>The settings cannot be saved to %1. They stay in effect until the program ends; the file keeps what it had.</source>
        <translation>Die Einstellungen können nicht in %1 gespeichert werden. Sie gelten bis zum Programmende; die Datei behält ihren bisherigen Inhalt.</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. It has been removed from the recent pools.</source>
        <translation>Die Datei %1 existiert nicht mehr. Sie wurde aus der Liste der zuletzt geöffneten Fragenkataloge entfernt.</translation>
    </message>
</context>
</TS>
