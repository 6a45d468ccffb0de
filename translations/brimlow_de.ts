<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Accessibility</name>
    <message>
        <source>question %1</source>
        <translation>Frage %1</translation>
    </message>
</context>
<context>
    <name>AnswerControls</name>
    <message>
        <source>Answer</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>Antwort %1</translation>
    </message>
    <message>
        <source>How sure?</source>
        <translation>Wie sicher?</translation>
    </message>
    <message>
        <source>How sure are you of this answer?</source>
        <translation>Wie sicher sind Sie sich dieser Antwort?</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Taste %1</translation>
    </message>
</context>
<context>
    <name>EvaluationReport</name>
    <message>
        <source>%1 h %2 min %3 s</source>
        <translation>%1 h %2 min %3 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Retake of %1</source>
        <translation>Wiederholung von %1</translation>
    </message>
    <message>
        <source>Pool file:</source>
        <translation>Katalogdatei:</translation>
    </message>
    <message>
        <source>Pool:</source>
        <translation>Fragenkatalog:</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Evaluated:</source>
        <translation>Ausgewertet:</translation>
    </message>
    <message>
        <source>Time taken:</source>
        <translation>Benötigte Zeit:</translation>
    </message>
    <message>
        <source>Time limit:</source>
        <translation>Zeitlimit:</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keines</translation>
    </message>
    <message>
        <source>Testing mode:</source>
        <translation>Prüfungsmodus:</translation>
    </message>
    <message>
        <source>Random order:</source>
        <translation>Zufällige Reihenfolge:</translation>
    </message>
    <message>
        <source>Intermediate result:</source>
        <translation>Zwischenergebnis:</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Ergebnis:</translation>
    </message>
    <message>
        <source>Right answers:</source>
        <translation>Richtige Antworten:</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Frage %1 von %2</translation>
    </message>
    <message>
        <source> (question %1 of the whole pool)</source>
        <translation> (Frage %1 des gesamten Katalogs)</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Verdict:</source>
        <translation>Bewertung:</translation>
    </message>
    <message>
        <source>Remark:</source>
        <translation>Hinweis:</translation>
    </message>
    <message>
        <source>picture could not be read</source>
        <translation>Bild konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Evaluation of %1</source>
        <translation>Auswertung von %1</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>Web page (*.html *.htm)</source>
        <translation>Webseite (*.html *.htm)</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Richtig</translation>
    </message>
    <message>
        <source>Wrong</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>Not answered</source>
        <translation>Nicht beantwortet</translation>
    </message>
    <message>
        <source>right answer</source>
        <translation>richtige Antwort</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>The PDF could not be made.</source>
        <translation>Das PDF konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>The report could not be saved as %1:
%2</source>
        <translation>Der Bericht konnte nicht als %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>The report could not be printed on %1.</source>
        <translation>Der Bericht konnte nicht auf %1 gedruckt werden.</translation>
    </message>
    <message>
        <source>Certainty</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Pays best</source>
        <translation>Lohnt am meisten</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Einschätzung</translation>
    </message>
    <message>
        <source>Certainty:</source>
        <translation>Sicherheit:</translation>
    </message>
    <message>
        <source>%1, mark %2</source>
        <translation>%1, Punkte %2</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>FormattedDocument</name>
    <message>
        <source>Picture not loaded: %1</source>
        <translation>Bild nicht geladen: %1</translation>
    </message>
</context>
<context>
    <name>HistoryDb</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The history was written by a newer version of this program. It is shown, but this version cannot record into it.</source>
        <translation>Der Verlauf wurde von einer neueren Version dieses Programms geschrieben. Er wird angezeigt, aber diese Version kann nichts darin aufzeichnen.</translation>
    </message>
    <message>
        <source>the damaged file %1 cannot be moved aside</source>
        <translation>die beschädigte Datei %1 kann nicht beiseitegelegt werden</translation>
    </message>
    <message>
        <source>The history file was damaged. It has been moved aside to %1 and a new history has been started.</source>
        <translation>Die Verlaufsdatei war beschädigt. Sie wurde nach %1 verschoben und ein neuer Verlauf wurde begonnen.</translation>
    </message>
    <message>
        <source>Your results cannot be added to the history (%1). Tests go on as usual, but they are not recorded while this lasts.</source>
        <translation>Ihre Ergebnisse können nicht in den Verlauf aufgenommen werden (%1). Tests laufen wie gewohnt weiter, werden aber so lange nicht aufgezeichnet.</translation>
    </message>
    <message>
        <source>The history cannot be read.</source>
        <translation>Der Verlauf kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The history cannot be read (%1).</source>
        <translation>Der Verlauf kann nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>the attempts and their chart</source>
        <translation>die Versuche und ihr Diagramm</translation>
    </message>
    <message>
        <source>which pool each attempt was of, the chart and the hardest questions</source>
        <translation>zu welchem Pool jeder Versuch gehört, das Diagramm und die schwierigsten Fragen</translation>
    </message>
    <message>
        <source>the hardest questions</source>
        <translation>die schwierigsten Fragen</translation>
    </message>
    <message>
        <source>each question&apos;s answers in the CSV export</source>
        <translation>die Antworten zu jeder Frage im CSV-Export</translation>
    </message>
    <message>
        <source>The history file %1 can be neither written nor read (%2).</source>
        <translation>Die Verlaufsdatei %1 kann weder geschrieben noch gelesen werden (%2).</translation>
    </message>
    <message>
        <source>The history file %1 cannot be written (%2). The attempts recorded so far are shown, but new results are not recorded while this lasts.</source>
        <translation>Die Verlaufsdatei %1 kann nicht geschrieben werden (%2). Die bisher aufgezeichneten Versuche werden angezeigt, neue Ergebnisse werden aber so lange nicht aufgezeichnet.</translation>
    </message>
    <message>
        <source>The history file %1 has lost part of its contents (the table %2). These cannot be shown: %3. New results are not recorded into it; move the file away to start a new history.</source>
        <translation>Der Verlaufsdatei %1 fehlt ein Teil ihres Inhalts (die Tabelle %2). Nicht angezeigt werden können: %3. Neue Ergebnisse werden nicht darin aufgezeichnet; verschieben Sie die Datei, um einen neuen Verlauf zu beginnen.</translation>
    </message>
    <message>
        <source>The history cannot be read: its table %1 is missing.</source>
        <translation>Der Verlauf kann nicht gelesen werden: seine Tabelle %1 fehlt.</translation>
    </message>
    <message>
        <source>The history is not available: %1. Tests go on as usual, but their results are not kept.</source>
        <translation>Der Verlauf ist nicht verfügbar: %1. Tests laufen wie gewohnt, aber ihre Ergebnisse werden nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>Interchange</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it holds no questions</source>
        <translation>die Datei enthält keine Fragen</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>No question could be read from %1: %2</source>
        <translation>Aus %1 konnte keine Frage gelesen werden: %2</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>1 question was skipped:</source>
        <translation>1 Frage wurde übersprungen:</translation>
    </message>
    <message numerus="yes">
        <source>%n questions were skipped:</source>
        <translation>
            <numerusform>%n Frage wurde übersprungen:</numerusform>
            <numerusform>%n Fragen wurden übersprungen:</numerusform>
        </translation>
    </message>
    <message>
        <source>1 question was loaded with a change:</source>
        <translation>1 Frage wurde mit einer Änderung geladen:</translation>
    </message>
    <message numerus="yes">
        <source>%n questions were loaded with changes:</source>
        <translation>
            <numerusform>%n Frage wurde mit Änderungen geladen:</numerusform>
            <numerusform>%n Fragen wurden mit Änderungen geladen:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only the first 500 questions were loaded; %n more were not.</source>
        <translation>
            <numerusform>Nur die ersten 500 Fragen wurden geladen; %n weitere wurde nicht geladen.</numerusform>
            <numerusform>Nur die ersten 500 Fragen wurden geladen; %n weitere wurden nicht geladen.</numerusform>
        </translation>
    </message>
    <message>
        <source>question without text</source>
        <translation>Frage ohne Text</translation>
    </message>
    <message>
        <source>question without answers</source>
        <translation>Frage ohne Antworten</translation>
    </message>
    <message>
        <source>%1 answers: a right answer after the eighth is shown, but not marked</source>
        <translation>%1 Antworten: eine richtige Antwort nach der achten wird angezeigt, aber nicht als richtig gewertet</translation>
    </message>
    <message>
        <source>%1 answers: only the first eight can be chosen</source>
        <translation>%1 Antworten: nur die ersten acht können gewählt werden</translation>
    </message>
    <message>
        <source>no right answer</source>
        <translation>keine richtige Antwort</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>title without closing ::</source>
        <translation>Titel ohne schließendes ::</translation>
    </message>
    <message>
        <source>description (no answers)</source>
        <translation>Beschreibung (keine Antworten)</translation>
    </message>
    <message>
        <source>unterminated {</source>
        <translation>nicht geschlossene {</translation>
    </message>
    <message>
        <source>{ inside the answers (write \{ for the character)</source>
        <translation>{ innerhalb der Antworten (für das Zeichen selbst \{ schreiben)</translation>
    </message>
    <message>
        <source>missing word question</source>
        <translation type="vanished">Lückentextfrage</translation>
    </message>
    <message>
        <source>essay question</source>
        <translation>Freitextfrage</translation>
    </message>
    <message>
        <source>numerical question</source>
        <translation>numerische Frage</translation>
    </message>
    <message>
        <source>picture not written: %1</source>
        <translation>Bild nicht geschrieben: %1</translation>
    </message>
    <message>
        <source>answers that start with neither = nor ~</source>
        <translation>Antworten, die weder mit = noch mit ~ beginnen</translation>
    </message>
    <message>
        <source>matching question</source>
        <translation>Zuordnungsfrage</translation>
    </message>
    <message>
        <source>short answer question</source>
        <translation>Kurzantwortfrage</translation>
    </message>
    <message>
        <source>no ANSWER line</source>
        <translation>keine ANSWER-Zeile</translation>
    </message>
    <message>
        <source>ANSWER line without a question</source>
        <translation>ANSWER-Zeile ohne Frage</translation>
    </message>
    <message>
        <source>no answers before the ANSWER line</source>
        <translation>keine Antworten vor der ANSWER-Zeile</translation>
    </message>
    <message>
        <source>the ANSWER line names no single letter</source>
        <translation>die ANSWER-Zeile nennt keinen einzelnen Buchstaben</translation>
    </message>
    <message>
        <source>the ANSWER line names no answer of the question</source>
        <translation>die ANSWER-Zeile nennt keine Antwort der Frage</translation>
    </message>
    <message>
        <source>Aiken holds one right answer; this question has %1</source>
        <translation>Aiken kennt nur eine richtige Antwort; diese Frage hat %1</translation>
    </message>
    <message>
        <source>Aiken holds no remark</source>
        <translation>Aiken kennt keine Bemerkung</translation>
    </message>
    <message>
        <source>Aiken holds no picture</source>
        <translation>Aiken kennt kein Bild</translation>
    </message>
    <message>
        <source>Aiken holds at most 26 answers</source>
        <translation>Aiken kennt höchstens 26 Antworten</translation>
    </message>
    <message>
        <source>elements nested more than %1 deep</source>
        <translation>Elemente mehr als %1 Ebenen tief verschachtelt</translation>
    </message>
    <message>
        <source>no Moodle XML quiz (it has no &lt;quiz&gt; element)</source>
        <translation>kein Moodle-XML-Test (das Element &lt;quiz&gt; fehlt)</translation>
    </message>
    <message>
        <source>a text longer than %1 characters</source>
        <translation>ein Text mit mehr als %1 Zeichen</translation>
    </message>
    <message>
        <source>category</source>
        <translation type="vanished">Kategorie</translation>
    </message>
    <message>
        <source>embedded answers (cloze) question</source>
        <translation>Frage mit eingebetteten Antworten (Lückentext)</translation>
    </message>
    <message>
        <source>question of type &quot;%1&quot;</source>
        <translation>Frage vom Typ „%1“</translation>
    </message>
    <message>
        <source>Moodle XML error in line %1: %2</source>
        <translation>Moodle-XML-Fehler in Zeile %1: %2</translation>
    </message>
    <message>
        <source>picture %1 not found; only its name is written</source>
        <translation>Bild %1 nicht gefunden; nur sein Name wird geschrieben</translation>
    </message>
    <message>
        <source>brimlow: a .txt file is written as Aiken only with --aiken</source>
        <translation>brimlow: eine .txt-Datei wird nur mit --aiken als Aiken geschrieben</translation>
    </message>
    <message>
        <source>brimlow: %1: write .bml, .gift, .xml (Moodle XML) or, with --aiken, .txt</source>
        <translation>brimlow: %1: geschrieben werden .bml, .gift, .xml (Moodle XML) oder, mit --aiken, .txt</translation>
    </message>
    <message>
        <source>brimlow: --aiken writes .txt files</source>
        <translation>brimlow: --aiken schreibt .txt-Dateien</translation>
    </message>
    <message>
        <source>brimlow: %1 holds no questions</source>
        <translation>brimlow: %1 enthält keine Fragen</translation>
    </message>
    <message>
        <source>skipped: %1</source>
        <translation>übersprungen: %1</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>geändert: %1</translation>
    </message>
    <message numerus="yes">
        <source>only the first 500 questions were read; %n more were not</source>
        <translation>
            <numerusform>nur die ersten 500 Fragen wurden gelesen; %n weitere nicht</numerusform>
            <numerusform>nur die ersten 500 Fragen wurden gelesen; %n weitere nicht</numerusform>
        </translation>
    </message>
    <message>
        <source>only the first 500 questions were read</source>
        <translation>nur die ersten 500 Fragen wurden gelesen</translation>
    </message>
    <message>
        <source>question %1 skipped: %2</source>
        <translation>Frage %1 übersprungen: %2</translation>
    </message>
    <message>
        <source>question %1: %2</source>
        <translation>Frage %1: %2</translation>
    </message>
    <message>
        <source>brimlow: none of the questions can be written as %1</source>
        <translation>brimlow: keine der Fragen kann als %1 geschrieben werden</translation>
    </message>
    <message>
        <source>brimlow: %1 and %2 are the same file; nothing was written</source>
        <translation>brimlow: %1 und %2 sind dieselbe Datei; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>its folder does not exist</source>
        <translation>ihr Ordner existiert nicht</translation>
    </message>
    <message>
        <source>the folder of the file cannot be read</source>
        <translation>der Ordner der Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it is outside the folder of the file</source>
        <translation>es liegt außerhalb des Ordners der Datei</translation>
    </message>
    <message>
        <source>it is no regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>es kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it is no picture</source>
        <translation>es ist kein Bild</translation>
    </message>
    <message>
        <source>question %1</source>
        <translation>Frage %1</translation>
    </message>
    <message>
        <source>picture %1 left out: %2</source>
        <translation>Bild %1 weggelassen: %2</translation>
    </message>
    <message>
        <source>a file: URL names a local file, which is not taken</source>
        <translation>eine file:-URL nennt eine lokale Datei, die nicht übernommen wird</translation>
    </message>
    <message>
        <source>HTML nested more than %1 deep: the deeper markup was left out, its text kept</source>
        <translation>HTML tiefer als %1 Ebenen verschachtelt: das tiefere Markup wurde weggelassen, sein Text behalten</translation>
    </message>
    <message>
        <source>question of more than %L1 characters with its answers: not read</source>
        <translation>Frage mit mehr als %L1 Zeichen samt Antworten: nicht gelesen</translation>
    </message>
    <message>
        <source>brimlow: cannot write %1: %2</source>
        <translation>brimlow: %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 of %2 questions written to %3 (%4).</source>
        <translation>%1 von %2 Fragen nach %3 geschrieben (%4).</translation>
    </message>
    <message>
        <source>brimlow: --convert needs IN and OUT</source>
        <translation>brimlow: --convert braucht IN und OUT</translation>
    </message>
    <message>
        <source>1 question skipped: %1</source>
        <translation>1 Frage übersprungen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n questions skipped: %1</source>
        <translation>
            <numerusform>%n Frage übersprungen: %1</numerusform>
            <numerusform>%n Fragen übersprungen: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>note: %1</source>
        <translation>Hinweis: %1</translation>
    </message>
    <message>
        <source>formatting dropped</source>
        <translation>Formatierung entfernt</translation>
    </message>
    <message>
        <source>category %1</source>
        <translation>Kategorie %1</translation>
    </message>
    <message>
        <source>one answer to choose, but %1 answers earn full marks: all of them must be ticked here</source>
        <translation>eine Antwort zu wählen, aber %1 Antworten geben die volle Punktzahl: hier müssen alle angekreuzt werden</translation>
    </message>
</context>
<context>
    <name>Plugins</name>
    <message>
        <source>%1 was not found</source>
        <translation>%1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>%1 is not a plugin of this version of the program</source>
        <translation>%1 ist kein Plug-in dieser Programmversion</translation>
    </message>
</context>
<context>
    <name>PoolEditor</name>
    <message>
        <source>Pool text</source>
        <translation>Text des Pools</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 mit BOM</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New pool...</source>
        <translation>&amp;Neuer Pool...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Brimlow Files (*.bml)</source>
        <translation>Brimlow-Dateien (*.bml)</translation>
    </message>
    <message>
        <source>GIFT, Aiken and Moodle XML files (*.gift *.txt *.xml)</source>
        <translation>GIFT-, Aiken- und Moodle-XML-Dateien (*.gift *.txt *.xml)</translation>
    </message>
    <message>
        <source>All question files (*.bml *.gift *.txt *.xml)</source>
        <translation>Alle Fragedateien (*.bml *.gift *.txt *.xml)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>R&amp;eplace...</source>
        <translation>&amp;Ersetzen...</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>Wei&amp;tersuchen</translation>
    </message>
    <message>
        <source>&amp;Go to line...</source>
        <translation>&amp;Gehe zu Zeile...</translation>
    </message>
    <message>
        <source>F&amp;ind:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Ersetzen d&amp;urch:</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;all</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>New pool</source>
        <translation>Neuer Pool</translation>
    </message>
    <message>
        <source>%1[*] - Pool editor</source>
        <translation>%1[*] - Pool-Editor</translation>
    </message>
    <message>
        <source>The new pool</source>
        <translation>Der neue Pool</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved.
Save them?</source>
        <translation>%1 hat Änderungen, die nicht gespeichert sind.
Sollen sie gespeichert werden?</translation>
    </message>
    <message>
        <source>Enciphered pools (.bmx) cannot be edited.</source>
        <translation>Verschlüsselte Pools (.bmx) können nicht bearbeitet werden.</translation>
    </message>
    <message>
        <source>%1 cannot be converted into a pool:
%2</source>
        <translation>%1 kann nicht in einen Pool umgewandelt werden:
%2</translation>
    </message>
    <message>
        <source>%1 was converted into the new pool %2, which is open now; the original is left as it was.</source>
        <translation>%1 wurde in den neuen Pool %2 umgewandelt, der jetzt geöffnet ist; das Original bleibt, wie es war.</translation>
    </message>
    <message>
        <source>(c) the author of this pool</source>
        <translation>(c) der Autor dieses Pools</translation>
    </message>
    <message>
        <source>Name of the pool</source>
        <translation>Name des Pools</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <translation>10 Minuten</translation>
    </message>
    <message>
        <source>The first question?</source>
        <translation>Die erste Frage?</translation>
    </message>
    <message>
        <source>XA: a right answer (X in the first column marks it)</source>
        <translation>XA: eine richtige Antwort (das X in der ersten Spalte markiert sie)</translation>
    </message>
    <message>
        <source> B: a wrong answer</source>
        <translation> B: eine falsche Antwort</translation>
    </message>
    <message>
        <source> C: another wrong answer</source>
        <translation> C: noch eine falsche Antwort</translation>
    </message>
    <message>
        <source>A remark shown with the solution.</source>
        <translation>Eine Bemerkung, die mit der Lösung gezeigt wird.</translation>
    </message>
    <message>
        <source>new pool.bml</source>
        <translation>neuer Pool.bml</translation>
    </message>
    <message>
        <source>Save pool</source>
        <translation>Pool speichern</translation>
    </message>
    <message>
        <source>Written in Windows-1252, this text would be read as UTF-8 the next time.</source>
        <translation>In Windows-1252 geschrieben, würde dieser Text beim nächsten Mal als UTF-8 gelesen.</translation>
    </message>
    <message>
        <source>Windows-1252 cannot hold the character &quot;%1&quot;.</source>
        <translation>Windows-1252 kann das Zeichen „%1“ nicht darstellen.</translation>
    </message>
    <message>
        <source>Save the pool as UTF-8 instead?</source>
        <translation>Den Pool stattdessen als UTF-8 speichern?</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened here.
Replace it with the text of the editor?</source>
        <translation>%1 wurde von einem anderen Programm geändert, seit die Datei hier geöffnet wurde.
Soll sie durch den Text des Editors ersetzt werden?</translation>
    </message>
    <message>
        <source>%1 cannot be saved: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>%1 was removed; a save writes it again.</source>
        <translation>%1 wurde entfernt; Speichern schreibt die Datei neu.</translation>
    </message>
    <message>
        <source>%1 was changed by another program.
Load it again? No keeps the text of the editor; a save then writes it over the file.</source>
        <translation>%1 wurde von einem anderen Programm geändert.
Neu laden? Nein behält den Text des Editors; Speichern schreibt ihn dann über die Datei.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Activate to go to the line</source>
        <translation>Aktivieren, um zur Zeile zu gehen</translation>
    </message>
    <message>
        <source>Fin&amp;dings: none</source>
        <translation>Be&amp;funde: keine</translation>
    </message>
    <message>
        <source>Go to line</source>
        <translation>Gehe zu Zeile</translation>
    </message>
    <message>
        <source>Line (1 to %1):</source>
        <translation>Zeile (1 bis %1):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not found.</source>
        <translation>„%1“ wurde nicht gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>%n replaced.</source>
        <translation>
            <numerusform>%n ersetzt.</numerusform>
            <numerusform>%n ersetzt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Fin&amp;dings: %1, %2</source>
        <translation>Be&amp;funde: %1, %2</translation>
    </message>
    <message>
        <source>1 error</source>
        <translation>1 Fehler</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>%1 Fehler</translation>
    </message>
    <message>
        <source>1 warning</source>
        <translation>1 Warnung</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 Warnungen</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>Printing is not available: %1</source>
        <translation>Drucken ist nicht möglich: %1</translation>
    </message>
</context>
<context>
    <name>QuestionPreview</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Question as the learner sees it</source>
        <translation>Frage, wie der Lernende sie sieht</translation>
    </message>
    <message>
        <source>The cursor is on no question.</source>
        <translation>Der Cursor steht auf keiner Frage.</translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Frage %1 von %2</translation>
    </message>
    <message>
        <source>Remark: %1</source>
        <translation>Bemerkung: %1</translation>
    </message>
    <message>
        <source>The picture %1 cannot be shown: %2</source>
        <translation>Das Bild %1 kann nicht gezeigt werden: %2</translation>
    </message>
    <message>
        <source>Picture %1</source>
        <translation>Bild %1</translation>
    </message>
</context>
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
        <source>The settings file %1 is a link or not a regular file, so it is left untouched. The settings stay in effect until the program ends.</source>
        <translation>Die Einstellungsdatei %1 ist eine Verknüpfung oder keine gewöhnliche Datei und bleibt daher unverändert. Die Einstellungen gelten bis zum Programmende.</translation>
    </message>
    <message>
        <source>The settings cannot be saved to %1 (%2). They stay in effect until the program ends; the file keeps what it had.</source>
        <translation>Die Einstellungen können nicht in %1 gespeichert werden (%2). Sie gelten bis zum Programmende; die Datei behält ihren bisherigen Inhalt.</translation>
    </message>
    <message>
        <source>The settings file %1 has a format error, so it is left as it was. The settings stay in effect until the program ends; correct or remove the file to keep them.</source>
        <translation>Die Einstellungsdatei %1 hat einen Formatfehler und bleibt daher, wie sie war. Die Einstellungen gelten bis zum Programmende; berichtigen oder entfernen Sie die Datei, um die Einstellungen zu behalten.</translation>
    </message>
    <message>
        <source>the temporary copy could not be written in full</source>
        <translation>die vorläufige Kopie konnte nicht vollständig geschrieben werden</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. It has been removed from the recent pools.</source>
        <translation>Die Datei %1 existiert nicht mehr. Sie wurde aus der Liste der zuletzt geöffneten Fragenkataloge entfernt.</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>%1 © 2026 the BRIMLOW authors</source>
        <translation>%1 © 2026 die BRIMLOW-Autoren</translation>
    </message>
    <message>
        <source>Free software under the MIT licence</source>
        <translation>Freie Software unter der MIT-Lizenz</translation>
    </message>
    <message>
        <source>Homepage:</source>
        <translation>Homepage:</translation>
    </message>
    <message>
        <source>EMAIL:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TDue</name>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Questions due today or earlier</source>
        <translation>Heute oder früher fällige Fragen</translation>
    </message>
    <message>
        <source>Questions falling due in the 7 days after today</source>
        <translation>Fragen, die in den 7 Tagen nach heute fällig werden</translation>
    </message>
    <message>
        <source>Questions of the pool file never answered yet</source>
        <translation>Fragen der Pool-Datei, die noch nie beantwortet wurden</translation>
    </message>
    <message>
        <source>The mean predicted chance of recalling an answered question now</source>
        <translation>Die mittlere vorhergesagte Chance, eine beantwortete Frage jetzt noch zu wissen</translation>
    </message>
    <message>
        <source>Pool</source>
        <translation>Pool</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Due now</source>
        <translation>Jetzt fällig</translation>
    </message>
    <message>
        <source>Next 7 days</source>
        <translation>Nächste 7 Tage</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Recall now</source>
        <translation>Erinnerung jetzt</translation>
    </message>
    <message>
        <source>%1 (file not found)</source>
        <translation>%1 (Datei nicht gefunden)</translation>
    </message>
    <message>
        <source>, predicted recall %1</source>
        <translation>, vorhergesagte Erinnerung %1</translation>
    </message>
    <message>
        <source>%1: the file is not found; %2 due now%3</source>
        <translation>%1: die Datei wurde nicht gefunden; %2 jetzt fällig%3</translation>
    </message>
    <message>
        <source>%1: %2 due now, %3 in the next 7 days, %4 new%5</source>
        <translation>%1: %2 jetzt fällig, %3 in den nächsten 7 Tagen, %4 neu%5</translation>
    </message>
    <message>
        <source>Due questions</source>
        <translation>Fällige Fragen</translation>
    </message>
    <message>
        <source>The questions of each pool that are due for practice</source>
        <translation>Die Fragen jedes Pools, die zum Üben fällig sind</translation>
    </message>
    <message>
        <source>Pools with scheduled questions</source>
        <translation>Pools mit eingeplanten Fragen</translation>
    </message>
    <message>
        <source>Questions due</source>
        <translation>Fällige Fragen</translation>
    </message>
    <message>
        <source>&amp;Practise due questions</source>
        <translation>Fällige Fragen &amp;üben</translation>
    </message>
    <message>
        <source>Start a practice of the selected pool&apos;s due questions, the least likely recalled first</source>
        <translation>Eine Übung der fälligen Fragen des gewählten Pools beginnen, die am wenigsten sicher gewussten zuerst</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>The desired retention and the number of questions per practice</source>
        <translation>Die gewünschte Behaltensquote und die Zahl der Fragen je Übung</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Questions due in the next 30 days</source>
        <translation>In den nächsten 30 Tagen fällige Fragen</translation>
    </message>
    <message>
        <source>No pool has scheduled questions yet. Every evaluated test schedules its questions.</source>
        <translation>Noch kein Pool hat eingeplante Fragen. Jeder ausgewertete Test plant seine Fragen ein.</translation>
    </message>
    <message>
        <source>Questions of %1 due in the next 30 days</source>
        <translation>In den nächsten 30 Tagen fällige Fragen von %1</translation>
    </message>
    <message>
        <source>Days from today</source>
        <translation>Tage ab heute</translation>
    </message>
    <message>
        <source>%1: %2 today, %3 in the next 7 days, %4 in all</source>
        <translation>%1: %2 heute, %3 in den nächsten 7 Tagen, %4 insgesamt</translation>
    </message>
</context>
<context>
    <name>TDueSettings</name>
    <message>
        <source>Practice settings</source>
        <translation>Übungseinstellungen</translation>
    </message>
    <message>
        <source>The chance of still knowing a question when it comes due again. Higher means more practice.</source>
        <translation>Die Chance, eine Frage noch zu wissen, wenn sie wieder fällig wird. Höher bedeutet mehr Übung.</translation>
    </message>
    <message>
        <source>The most questions one practice of due questions takes</source>
        <translation>Die meisten Fragen, die eine Übung fälliger Fragen umfasst</translation>
    </message>
    <message>
        <source>&amp;Desired retention:</source>
        <translation>&amp;Gewünschte Behaltensquote:</translation>
    </message>
    <message>
        <source>&amp;Questions per practice:</source>
        <translation>&amp;Fragen je Übung:</translation>
    </message>
    <message>
        <source>Desired retention</source>
        <translation>Gewünschte Behaltensquote</translation>
    </message>
    <message>
        <source>Questions per practice</source>
        <translation>Fragen je Übung</translation>
    </message>
    <message>
        <source>Changing the retention schedules every question again from your answers.</source>
        <translation>Eine geänderte Behaltensquote plant jede Frage aus Ihren Antworten neu ein.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Go to preview database</source>
        <translation>Zur vorherigen Frage</translation>
    </message>
    <message>
        <source>Go to the next database</source>
        <translation>Zur nächsten Frage</translation>
    </message>
    <message>
        <source>Change Font</source>
        <translation>Schriftart ändern</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Start the test</source>
        <translation>Test starten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Close this program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Evaluate</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Evaluate the test</source>
        <translation>Test auswerten</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>About this program</source>
        <translation>Über dieses Programm</translation>
    </message>
    <message>
        <source>About this pool</source>
        <translation>Katalog-Info</translation>
    </message>
    <message>
        <source>Flag this question for review</source>
        <translation>Frage zur Durchsicht markieren</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Lösung</translation>
    </message>
    <message>
        <source>Here can you see the right answer</source>
        <translation>Hier sehen Sie die richtige Antwort</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Intermediate result</source>
        <translation>Zwischenstand</translation>
    </message>
    <message>
        <source>Here can you break the test. The result is from<byte value="xd"/>your have answer question</source>
        <translation>Hier können Sie den Test unterbrechen. Das Ergebnis bezieht sich<byte value="xd"/>auf die beantworteten Fragen</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Zufall</translation>
    </message>
    <message>
        <source>Flagged for review</source>
        <translation>Zur Durchsicht markiert</translation>
    </message>
    <message>
        <source>Time Left</source>
        <translation>Restzeit</translation>
    </message>
    <message>
        <source>Brimlow Files (*.bml)</source>
        <translation>Brimlow-Dateien (*.bml)</translation>
    </message>
    <message>
        <source>Brimlow files cryted (*.bmx)</source>
        <translation>Brimlow-Dateien verschlüsselt (*.bmx)</translation>
    </message>
    <message>
        <source>Are you sure, you want exit this program?</source>
        <translation>Möchten Sie das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Question number</source>
        <translation>Fragennummer</translation>
    </message>
    <message>
        <source>Next question number</source>
        <translation>Nächste Fragennummer</translation>
    </message>
    <message>
        <source>Previous question number</source>
        <translation>Vorherige Fragennummer</translation>
    </message>
    <message>
        <source>Wrong answers</source>
        <translation>Falsche Antworten</translation>
    </message>
    <message>
        <source>GIFT files (*.gift *.txt)</source>
        <translation>GIFT-Dateien (*.gift *.txt)</translation>
    </message>
    <message>
        <source>Aiken files (*.txt)</source>
        <translation>Aiken-Dateien (*.txt)</translation>
    </message>
    <message>
        <source>Moodle XML files (*.xml)</source>
        <translation>Moodle-XML-Dateien (*.xml)</translation>
    </message>
    <message>
        <source>All question files (*.bml *.bmx *.gift *.txt *.xml)</source>
        <translation>Alle Fragedateien (*.bml *.bmx *.gift *.txt *.xml)</translation>
    </message>
    <message>
        <source>Due questions</source>
        <translation>Fällige Fragen</translation>
    </message>
    <message>
        <source>No question of this pool is due for practice.</source>
        <translation>Keine Frage dieses Pools ist zum Üben fällig.</translation>
    </message>
    <message>
        <source>1 question due</source>
        <translation>1 Frage fällig</translation>
    </message>
    <message numerus="yes">
        <source>%n questions due</source>
        <translation>
            <numerusform>%n Frage fällig</numerusform>
            <numerusform>%n Fragen fällig</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Due questions (%1) to practise them</source>
        <translation>Öffnen Sie „Fällige Fragen“ (%1), um sie zu üben</translation>
    </message>
    <message>
        <source>Edit pool...</source>
        <translation>Pool bearbeiten...</translation>
    </message>
    <message>
        <source>New pool...</source>
        <translation>Neuer Pool...</translation>
    </message>
    <message>
        <source>The pool %1 was saved in the editor.
Load it again?</source>
        <translation>Der Pool %1 wurde im Editor gespeichert.
Neu laden?</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Error Reading File!</source>
        <translation>Fehler beim Lesen der Datei!</translation>
    </message>
    <message>
        <source>Error Opening File %1!</source>
        <translation>Fehler beim Öffnen der Datei %1!</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>THistory</name>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>retake</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>practice</source>
        <translation>Übung</translation>
    </message>
    <message>
        <source>due practice</source>
        <translation>Übung fälliger Fragen</translation>
    </message>
    <message numerus="yes">
        <source>%n min</source>
        <translation>
            <numerusform>%n min</numerusform>
            <numerusform>%n min</numerusform>
        </translation>
    </message>
    <message>
        <source>no limit</source>
        <translation>ohne Limit</translation>
    </message>
    <message>
        <source>testing mode</source>
        <translation>Prüfungsmodus</translation>
    </message>
    <message>
        <source>random order</source>
        <translation>zufällige Reihenfolge</translation>
    </message>
    <message>
        <source>interim result</source>
        <translation>Zwischenergebnis</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Pool</source>
        <translation>Fragenkatalog</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>Fragen</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Richtig</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Time taken</source>
        <translation>Benötigte Zeit</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>%1, %2: %3 of %4 right, %5</source>
        <translation>%1, %2: %3 von %4 richtig, %5</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Gestellt</translation>
    </message>
    <message>
        <source>Wrong</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>Miss rate</source>
        <translation>Fehlerquote</translation>
    </message>
    <message>
        <source>Last miss</source>
        <translation>Zuletzt falsch</translation>
    </message>
    <message>
        <source>Question %1</source>
        <translation>Frage %1</translation>
    </message>
    <message>
        <source>A question no longer in the pool</source>
        <translation>Eine Frage, die nicht mehr im Katalog ist</translation>
    </message>
    <message>
        <source>%1, wrong %2 of %3 times: %4</source>
        <translation>%1, %2 von %3 Mal falsch: %4</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Your recorded attempts, their percentage over time and your hardest questions</source>
        <translation>Ihre aufgezeichneten Versuche, ihr Prozentwert im Zeitverlauf und Ihre schwierigsten Fragen</translation>
    </message>
    <message>
        <source>&amp;All pools</source>
        <translation>&amp;Alle Kataloge</translation>
    </message>
    <message>
        <source>List the attempts of every pool, not only of the pool on show</source>
        <translation>Die Versuche aller Kataloge auflisten, nicht nur die des angezeigten</translation>
    </message>
    <message>
        <source>Attempts</source>
        <translation>Versuche</translation>
    </message>
    <message>
        <source>Hardest questions</source>
        <translation>Schwierigste Fragen</translation>
    </message>
    <message>
        <source>Whole pool</source>
        <translation>Ganzer Katalog</translation>
    </message>
    <message>
        <source>Retake or practice</source>
        <translation>Wiederholung oder Übung</translation>
    </message>
    <message>
        <source>Percentage over time</source>
        <translation>Prozent im Zeitverlauf</translation>
    </message>
    <message>
        <source>&amp;Practise weakest...</source>
        <translation>Schwächste &amp;üben...</translation>
    </message>
    <message>
        <source>Start a test of the questions you miss most often</source>
        <translation>Einen Test mit den Fragen starten, die Sie am häufigsten falsch beantworten</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>CSV &amp;exportieren...</translation>
    </message>
    <message>
        <source>&amp;Forget this pool...</source>
        <translation>Diesen Katalog &amp;vergessen...</translation>
    </message>
    <message>
        <source>Forget a&amp;ll...</source>
        <translation>A&amp;lles vergessen...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>No pool is open: the attempts of every pool are listed.</source>
        <translation>Kein Katalog geöffnet: Die Versuche aller Kataloge werden aufgelistet.</translation>
    </message>
    <message>
        <source>Pool: %1</source>
        <translation>Fragenkatalog: %1</translation>
    </message>
    <message>
        <source>Open a pool to see its progress</source>
        <translation>Öffnen Sie einen Katalog, um seinen Fortschritt zu sehen</translation>
    </message>
    <message>
        <source>No attempts of this pool yet</source>
        <translation>Noch keine Versuche mit diesem Katalog</translation>
    </message>
    <message numerus="yes">
        <source>%n attempt(s) from %1 to %2; the last one %3</source>
        <translation>
            <numerusform>%n Versuch vom %1 bis %2; der letzte %3</numerusform>
            <numerusform>%n Versuche vom %1 bis %2; der letzte %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Practise weakest</source>
        <translation>Schwächste üben</translation>
    </message>
    <message>
        <source>Number of questions:</source>
        <translation>Anzahl der Fragen:</translation>
    </message>
    <message>
        <source>No question of this pool has been answered wrongly yet.</source>
        <translation>Noch keine Frage dieses Katalogs wurde falsch beantwortet.</translation>
    </message>
    <message>
        <source>Attempts (*.csv)</source>
        <translation>Versuche (*.csv)</translation>
    </message>
    <message>
        <source>Attempts and their questions, two files (*.csv)</source>
        <translation>Versuche und ihre Fragen, zwei Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>The history could not be exported:<byte value="xd"/>
%1</source>
        <translation>Der Verlauf konnte nicht exportiert werden:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Forget every recorded attempt of &quot;%1&quot;? This cannot be undone.</source>
        <translation>Alle aufgezeichneten Versuche von „%1“ vergessen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Forget every recorded attempt of every pool? This cannot be undone.</source>
        <translation>Alle aufgezeichneten Versuche aller Kataloge vergessen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>The chart cannot be shown: %1</source>
        <translation>Das Diagramm kann nicht angezeigt werden: %1</translation>
    </message>
    <message>
        <source>Recall now</source>
        <translation>Erinnerung jetzt</translation>
    </message>
    <message>
        <source>Next due</source>
        <translation>Nächste Fälligkeit</translation>
    </message>
    <message>
        <source>All shown attempts</source>
        <translation>Alle gezeigten Versuche</translation>
    </message>
    <message>
        <source>One attempt</source>
        <translation>Ein Versuch</translation>
    </message>
    <message>
        <source>Pays best</source>
        <translation>Lohnt am meisten</translation>
    </message>
    <message>
        <source>Accuracy at each certainty</source>
        <translation>Trefferquote je Sicherheit</translation>
    </message>
    <message numerus="yes">
        <source>Right at each certainty, last %n attempt(s)</source>
        <translation>
            <numerusform>Richtig je Sicherheit, letzter %n Versuch</numerusform>
            <numerusform>Richtig je Sicherheit, letzte %n Versuche</numerusform>
        </translation>
    </message>
    <message>
        <source>Export &amp;results...</source>
        <translation>E&amp;rgebnisse exportieren...</translation>
    </message>
    <message>
        <source>Save your tests with your answers as a file to send to your teacher</source>
        <translation>Ihre Tests mit Ihren Antworten als Datei speichern, um sie Ihrer Lehrkraft zu schicken</translation>
    </message>
    <message>
        <source>Cla&amp;ss report...</source>
        <translation>&amp;Klassenbericht...</translation>
    </message>
    <message>
        <source>For teachers: the figures of the result files a class sent</source>
        <translation>Für Lehrkräfte: die Kennzahlen der Ergebnisdateien einer Klasse</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Ihr Name</translation>
    </message>
    <message>
        <source>Your name, as your teacher should see it in the result file (it may be left empty; it is asked only once):</source>
        <translation>Ihr Name, wie Ihre Lehrkraft ihn in der Ergebnisdatei sehen soll (er darf leer bleiben; er wird nur einmal erfragt):</translation>
    </message>
    <message>
        <source>Export results</source>
        <translation>Ergebnisse exportieren</translation>
    </message>
    <message>
        <source>Results (*.json)</source>
        <translation>Ergebnisse (*.json)</translation>
    </message>
    <message>
        <source>The results could not be exported:<byte value="xd"/>
%1</source>
        <translation>Die Ergebnisse konnten nicht exportiert werden:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>TReview</name>
    <message>
        <source>Review</source>
        <translation>Durchsicht</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Verdict:</source>
        <translation>Bewertung:</translation>
    </message>
    <message>
        <source>Remark:</source>
        <translation>Hinweis:</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Previous question (Alt+Left)</source>
        <translation>Vorherige Frage (Alt+Links)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Next question (Alt+Right)</source>
        <translation>Nächste Frage (Alt+Rechts)</translation>
    </message>
    <message>
        <source>Only wrong answers</source>
        <translation>Nur falsche Antworten</translation>
    </message>
    <message>
        <source>Only flagged questions</source>
        <translation>Nur markierte Fragen</translation>
    </message>
    <message>
        <source>Retake wrong answers</source>
        <translation>Falsche Antworten wiederholen</translation>
    </message>
    <message>
        <source>Back to the whole pool</source>
        <translation>Zurück zum ganzen Katalog</translation>
    </message>
    <message>
        <source>Save report...</source>
        <translation>Bericht speichern...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Review: %1</source>
        <translation>Durchsicht: %1</translation>
    </message>
    <message>
        <source>There are no questions to review.</source>
        <translation>Es gibt keine Fragen zum Durchsehen.</translation>
    </message>
    <message>
        <source>No question matches the filters.</source>
        <translation>Keine Frage entspricht den Filtern.</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 von %2 angezeigt</translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Frage %1 von %2</translation>
    </message>
    <message>
        <source>(question %1 of the whole pool)</source>
        <translation>(Frage %1 des gesamten Katalogs)</translation>
    </message>
    <message>
        <source>not among the %1 shown</source>
        <translation>nicht unter den %1 angezeigten</translation>
    </message>
    <message>
        <source>Certainty:</source>
        <translation>Sicherheit:</translation>
    </message>
    <message>
        <source>Only sure and wrong</source>
        <translation>Nur sicher und falsch</translation>
    </message>
    <message>
        <source>%1, mark %2</source>
        <translation>%1, Punkte %2</translation>
    </message>
</context>
<context>
    <name>TUrlLabel</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>TestRun</name>
    <message>
        <source>The answer is right</source>
        <translation>Die Antwort ist richtig</translation>
    </message>
    <message>
        <source>The right answer is: </source>
        <translation>Die richtige Antwort ist: </translation>
    </message>
    <message>
        <source>%1 wrong answers</source>
        <translation>%1 falsche Antworten</translation>
    </message>
    <message>
        <source>No remark for this question available</source>
        <translation>Für diese Frage ist kein Hinweis vorhanden</translation>
    </message>
    <message>
        <source>All answer are wrong. Please try again.</source>
        <translation>Alle Antworten sind falsch. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>You answer right: %1 question <byte value="xd"/>
but no question has been reached yet.</source>
        <translation>Richtig beantwortet: %1 Fragen <byte value="xd"/>
aber noch keine Frage wurde erreicht.</translation>
    </message>
    <message>
        <source>You answer right: %1 question from %2 <byte value="xd"/>
and your result are </source>
        <translation>Richtig beantwortet: %1 von %2 Fragen <byte value="xd"/>
Ihr Ergebnis beträgt </translation>
    </message>
    <message>
        <source>Your result are 0%<byte value="xd"/>
All answers are wrong. </source>
        <translation>Ihr Ergebnis beträgt 0 %<byte value="xd"/>
Alle Antworten sind falsch. </translation>
    </message>
    <message>
        <source>%1 from %2 are right --&gt; 0%</source>
        <translation>%1 von %2 richtig --&gt; 0%</translation>
    </message>
    <message>
        <source>Your result are </source>
        <translation>Ihr Ergebnis beträgt </translation>
    </message>
    <message>
        <source>%1 from %2 are right --&gt; </source>
        <translation>%1 von %2 richtig --&gt; </translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>Antwort %1</translation>
    </message>
    <message numerus="yes">
        <source>Retake of %1: %n question(s)</source>
        <translation>
            <numerusform>Wiederholung von %1: %n Frage</numerusform>
            <numerusform>Wiederholung von %1: %n Fragen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Practice from %1: %n question(s)</source>
        <translation>
            <numerusform>Übung aus %1: %n Frage</numerusform>
            <numerusform>Übung aus %1: %n Fragen</numerusform>
        </translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Frage %1 von %2</translation>
    </message>
    <message>
        <source>End of Database</source>
        <translation>Ende des Fragenkatalogs</translation>
    </message>
    <message>
        <source>You have answer %1 question</source>
        <translation>Sie haben %1 Fragen beantwortet</translation>
    </message>
    <message>
        <source>Please start test first</source>
        <translation>Bitte starten Sie zuerst den Test</translation>
    </message>
    <message>
        <source>Database %1 can&apos;t be open</source>
        <translation>Der Fragenkatalog %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Database %1 can&apos;t be read: %2</source>
        <translation>Der Fragenkatalog %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Not available in this version.</source>
        <translation>In dieser Version nicht verfügbar.</translation>
    </message>
    <message>
        <source>This pool has more than 500 questions; only the first 500 are loaded.</source>
        <translation>Dieser Fragenkatalog hat mehr als 500 Fragen; nur die ersten 500 werden geladen.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Please Open database first</source>
        <translation>Bitte öffnen Sie zuerst einen Fragenkatalog</translation>
    </message>
    <message>
        <source>No limit</source>
        <translation>Kein Limit</translation>
    </message>
    <message>
        <source>Test started at: %1</source>
        <translation>Test gestartet um: %1</translation>
    </message>
    <message>
        <source>The test end&apos;s: %1 sec.</source>
        <translation>Der Test endet in: %1 s</translation>
    </message>
    <message>
        <source>The test is over Time out.</source>
        <translation>Der Test ist vorbei: Zeit abgelaufen.</translation>
    </message>
    <message>
        <source>The time is over. Test end.</source>
        <translation>Die Zeit ist abgelaufen. Der Test endet.</translation>
    </message>
    <message>
        <source>%1:%2 Min</source>
        <translation>%1:%2 Min.</translation>
    </message>
    <message>
        <source>Copyright: not available.</source>
        <translation>Copyright: nicht verfügbar.</translation>
    </message>
    <message>
        <source>Copyright: %1 <byte value="xd"/>
Pool: %2 <byte value="xd"/>
Time: %3</source>
        <translation>Copyright: %1 <byte value="xd"/>
Fragenkatalog: %2 <byte value="xd"/>
Zeit: %3</translation>
    </message>
    <message numerus="yes">
        <source>Practice of due questions of %1: %n question(s)</source>
        <translation>
            <numerusform>Übung fälliger Fragen von %1: %n Frage</numerusform>
            <numerusform>Übung fälliger Fragen von %1: %n Fragen</numerusform>
        </translation>
    </message>
    <message>
        <source>Question %1: right.</source>
        <translation>Frage %1: richtig.</translation>
    </message>
    <message>
        <source>Question %1: wrong. The right answer: %2</source>
        <translation>Frage %1: falsch. Die richtige Antwort: %2</translation>
    </message>
</context>
<context>
    <name>Tfalsche</name>
    <message>
        <source>Wrong Answer</source>
        <translation>Falsche Antwort</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Review...</source>
        <translation>Zeigen...</translation>
    </message>
</context>
<context>
    <name>Toption</name>
    <message>
        <source>Option</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Min. for the complete test
0 no limit</source>
        <translation>Minuten für den ganzen Test
0 = ohne Limit</translation>
    </message>
    <message>
        <source>Testingmode</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>When this button are enabled, 
the button ANSWER in the program are disabled</source>
        <translation>Ist dies eingeschaltet, ist die
Schaltfläche LÖSUNG ausgeblendet</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Zufall</translation>
    </message>
    <message>
        <source>Here can you mark for random question.</source>
        <translation>Hier wählen Sie zufällige Fragen.</translation>
    </message>
    <message>
        <source>Choice random the question</source>
        <translation>Fragen in zufälliger Reihenfolge</translation>
    </message>
    <message>
        <source>Show Button Internediate Result</source>
        <translation>Zwischenstand zeigen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation>Mehr Minuten</translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation>Weniger Minuten</translation>
    </message>
    <message>
        <source>Ask how sure I am</source>
        <translation>Fragen, wie sicher ich bin</translation>
    </message>
    <message>
        <source>Show whether each answer is right as soon as I move on</source>
        <translation>Beim Weitergehen gleich zeigen, ob die Antwort richtig ist</translation>
    </message>
    <message>
        <source>Not with testing mode,
which hides the solutions.</source>
        <translation>Nicht im Prüfungsmodus,
der die Lösungen verbirgt.</translation>
    </message>
    <message>
        <source>Testing mode and study mode exclude each other.</source>
        <translation>Prüfungsmodus und Lernmodus schließen einander aus.</translation>
    </message>
</context>
<context>
    <name>CertaintyTexts</name>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Not sure</source>
        <translation>Nicht sicher</translation>
    </message>
    <message>
        <source>Fairly sure</source>
        <translation>Ziemlich sicher</translation>
    </message>
    <message>
        <source>Sure</source>
        <translation>Sicher</translation>
    </message>
    <message>
        <source>Not given</source>
        <translation>Nicht angegeben</translation>
    </message>
    <message>
        <source>Certainty-based score: %1 (range %2 to %3)</source>
        <translation>Sicherheitsbewertung: %1 (Spanne %2 bis %3)</translation>
    </message>
    <message>
        <source>below %1</source>
        <translation>unter %1</translation>
    </message>
    <message>
        <source>above %1</source>
        <translation>über %1</translation>
    </message>
    <message>
        <source>%1–%2 %</source>
        <translation>%1–%2 %</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>%1 of %2 right (%3)</source>
        <translation>%1 von %2 richtig (%3)</translation>
    </message>
    <message>
        <source>%1: never chosen</source>
        <translation>%1: nie gewählt</translation>
    </message>
    <message>
        <source>%1, but right only %2 of the time: you were over-confident</source>
        <translation>%1, aber nur in %2 der Fälle richtig: Sie waren zu zuversichtlich</translation>
    </message>
    <message>
        <source>%1, yet right %2 of the time: you were under-confident</source>
        <translation>%1, doch in %2 der Fälle richtig: Sie waren zu vorsichtig</translation>
    </message>
    <message>
        <source>%1, and right %2 of the time: well judged</source>
        <translation>%1, und in %2 der Fälle richtig: gut eingeschätzt</translation>
    </message>
</context>
<context>
    <name>Formulas</name>
    <message>
        <source>en</source>
        <comment>the language of MathJax's messages</comment>
        <translation>de</translation>
    </message>
    <message>
        <source>Formulas cannot be typeset without a window system</source>
        <translation>Ohne Fenstersystem können keine Formeln gesetzt werden</translation>
    </message>
    <message>
        <source>Formulas cannot be typeset: %1</source>
        <translation>Formeln können nicht gesetzt werden: %1</translation>
    </message>
    <message>
        <source>MathJax could not be loaded</source>
        <translation>MathJax konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>MathJax was not found in %1</source>
        <translation>MathJax wurde in %1 nicht gefunden</translation>
    </message>
    <message>
        <source>The formula typesetter did not answer in time</source>
        <translation>Der Formelsatz hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>The formula typesetter did not start in time</source>
        <translation>Der Formelsatz ist nicht rechtzeitig gestartet</translation>
    </message>
    <message>
        <source>The formula typesetter stopped</source>
        <translation>Der Formelsatz wurde beendet</translation>
    </message>
    <message>
        <source>The typeset formula could not be read</source>
        <translation>Die gesetzte Formel konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>TClassReport</name>
    <message>
        <source>not valid JSON</source>
        <translation>kein gültiges JSON</translation>
    </message>
    <message>
        <source>not a list of attempts</source>
        <translation>keine Liste von Versuchen</translation>
    </message>
    <message>
        <source>an attempt lacks its time of evaluation</source>
        <translation>einem Versuch fehlt der Zeitpunkt der Auswertung</translation>
    </message>
    <message>
        <source>an attempt&apos;s answers are not a list</source>
        <translation>die Antworten eines Versuchs sind keine Liste</translation>
    </message>
    <message>
        <source>an answer lacks its question&apos;s identity</source>
        <translation>einer Antwort fehlt die Kennung ihrer Frage</translation>
    </message>
    <message>
        <source>an answer has no verdict</source>
        <translation>eine Antwort hat kein Ergebnis</translation>
    </message>
    <message>
        <source>an answer&apos;s letters are not A to Z</source>
        <translation>die Buchstaben einer Antwort sind nicht A bis Z</translation>
    </message>
    <message>
        <source>the first test of each learner</source>
        <translation>der erste Test jedes Lernenden</translation>
    </message>
    <message>
        <source>the best test of each learner</source>
        <translation>der beste Test jedes Lernenden</translation>
    </message>
    <message>
        <source>the last test of each learner</source>
        <translation>der letzte Test jedes Lernenden</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>die Datei gibt es nicht</translation>
    </message>
    <message>
        <source>too large for a result file</source>
        <translation>zu groß für eine Ergebnisdatei</translation>
    </message>
    <message>
        <source>%1 is damaged and was skipped: %2.</source>
        <translation>%1 ist beschädigt und wurde übersprungen: %2.</translation>
    </message>
    <message>
        <source>%1 was skipped: its tests carry no answers per question (it was written by an older version).</source>
        <translation>%1 wurde übersprungen: Ihre Tests enthalten keine Antworten je Frage (sie wurde von einer älteren Version geschrieben).</translation>
    </message>
    <message>
        <source>%1 was skipped: it holds no test of the whole pool.</source>
        <translation>%1 wurde übersprungen: Sie enthält keinen Test des ganzen Fragenkatalogs.</translation>
    </message>
    <message>
        <source>%1 was skipped: its tests (%2) share no question with this pool.</source>
        <translation>%1 wurde übersprungen: Ihre Tests (%2) haben keine Frage mit diesem Fragenkatalog gemeinsam.</translation>
    </message>
    <message>
        <source>not defined: it needs at least two learners</source>
        <translation>nicht bestimmt: Dazu braucht es mindestens zwei Lernende</translation>
    </message>
    <message>
        <source>not defined: it needs at least two questions that every learner was asked</source>
        <translation>nicht bestimmt: Dazu braucht es mindestens zwei Fragen, die allen Lernenden gestellt wurden</translation>
    </message>
    <message>
        <source>not defined: every learner has the same score</source>
        <translation>nicht bestimmt: Alle Lernenden haben dasselbe Ergebnis</translation>
    </message>
    <message>
        <source>too hard: facility below %1 %</source>
        <translation>zu schwer: Leichtigkeit unter %1 %</translation>
    </message>
    <message>
        <source>too easy: facility above %1 %</source>
        <translation>zu leicht: Leichtigkeit über %1 %</translation>
    </message>
    <message>
        <source>discriminates poorly: below %1</source>
        <translation>trennt schlecht: unter %1</translation>
    </message>
    <message>
        <source>check the key: the wrong answer %1 was chosen more often by the upper group than by the lower one</source>
        <translation>Lösung prüfen: Die falsche Antwort %1 wurde von der oberen Gruppe öfter gewählt als von der unteren</translation>
    </message>
    <message>
        <source>too hard</source>
        <translation>zu schwer</translation>
    </message>
    <message>
        <source>too easy</source>
        <translation>zu leicht</translation>
    </message>
    <message>
        <source>low discrimination</source>
        <translation>geringe Trennschärfe</translation>
    </message>
    <message>
        <source>check the key (%1)</source>
        <translation>Lösung prüfen (%1)</translation>
    </message>
    <message>
        <source>Class report</source>
        <translation>Klassenbericht</translation>
    </message>
    <message>
        <source>Class report: %1</source>
        <translation>Klassenbericht: %1</translation>
    </message>
    <message>
        <source>No result file holds a test of the whole pool.</source>
        <translation>Keine Ergebnisdatei enthält einen Test des ganzen Fragenkatalogs.</translation>
    </message>
    <message>
        <source>Learners</source>
        <translation>Lernende</translation>
    </message>
    <message>
        <source>Tests counted</source>
        <translation>Gezählte Tests</translation>
    </message>
    <message>
        <source>%1 (%2 tests of the whole pool read)</source>
        <translation>%1 (%2 Tests des ganzen Fragenkatalogs gelesen)</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>Standard deviation</source>
        <translation>Standardabweichung</translation>
    </message>
    <message>
        <source>%1 percentage points</source>
        <translation>%1 Prozentpunkte</translation>
    </message>
    <message>
        <source>Reliability (Cronbach&apos;s alpha, KR-20)</source>
        <translation>Reliabilität (Cronbachs Alpha, KR-20)</translation>
    </message>
    <message>
        <source>%1 over %2 questions</source>
        <translation>%1 über %2 Fragen</translation>
    </message>
    <message>
        <source>Upper and lower groups</source>
        <translation>Obere und untere Gruppe</translation>
    </message>
    <message>
        <source>none: one learner</source>
        <translation>keine: nur ein Lernender</translation>
    </message>
    <message>
        <source>1 learner each (27 %)</source>
        <translation>je 1 Lernende(r) (27 %)</translation>
    </message>
    <message>
        <source>%1 learners each (27 %)</source>
        <translation>je %1 Lernende (27 %)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (1 learner)</source>
        <translation>„%1“ (1 Lernende(r))</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2 learners)</source>
        <translation>„%1“ (%2 Lernende)</translation>
    </message>
    <message>
        <source>The tests were taken of %1 versions of the pool: %2. Questions are matched by their text and right answers; each question&apos;s figures count only the learners who were asked it.</source>
        <translation>Die Tests stammen aus %1 Versionen des Fragenkatalogs: %2. Fragen werden über ihren Text und ihre richtigen Antworten zugeordnet; die Kennzahlen jeder Frage zählen nur die Lernenden, denen sie gestellt wurde.</translation>
    </message>
    <message>
        <source>Questions not asked of every learner: %1. They are marked with the number of learners who were asked them, and the reliability leaves them out.</source>
        <translation>Fragen, die nicht allen Lernenden gestellt wurden: %1. Bei ihnen steht die Zahl der Lernenden, denen sie gestellt wurden, und die Reliabilität lässt sie aus.</translation>
    </message>
    <message>
        <source>Retakes, practice and tests of other pools in the files, not counted: %1.</source>
        <translation>Wiederholungen, Übungen und Tests anderer Fragenkataloge in den Dateien, nicht gezählt: %1.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>Scores</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Histogram of the scores</source>
        <translation>Histogramm der Ergebnisse</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Questions to check</source>
        <translation>Zu prüfende Fragen</translation>
    </message>
    <message>
        <source>No question is flagged.</source>
        <translation>Keine Frage ist auffällig.</translation>
    </message>
    <message>
        <source>Question %1</source>
        <translation>Frage %1</translation>
    </message>
    <message>
        <source>Every question</source>
        <translation>Alle Fragen</translation>
    </message>
    <message>
        <source>Asked: the learners who were asked the question. Facility: the share of them who answered right. Discr.: the discrimination, the correlation of the question with the rest of the test. U-L: the facility in the upper group minus that in the lower one. Answers: how many chose each (upper group / lower group); right answers are marked with *.</source>
        <translation>Gestellt: die Lernenden, denen die Frage gestellt wurde. Leichtigkeit: der Anteil von ihnen, der richtig antwortete. Trennsch.: die Trennschärfe, die Korrelation der Frage mit dem übrigen Test. O-U: die Leichtigkeit in der oberen Gruppe minus die in der unteren. Antworten: wie viele jede wählten (obere Gruppe / untere Gruppe); richtige Antworten sind mit * markiert.</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Asked</source>
        <translation>Gestellt</translation>
    </message>
    <message>
        <source>Facility %</source>
        <translation>Leichtigkeit %</translation>
    </message>
    <message>
        <source>Discr.</source>
        <translation>Trennsch.</translation>
    </message>
    <message>
        <source>U-L</source>
        <translation>O-U</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>none: %1 (%2/%3)</source>
        <translation>keine: %1 (%2/%3)</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 (other version)</source>
        <translation>%1 (andere Version)</translation>
    </message>
    <message>
        <source>The report could not be made.</source>
        <translation>Der Bericht konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The figures of a class&apos;s result files: scores, reliability and each question&apos;s facility and discrimination</source>
        <translation>Die Kennzahlen der Ergebnisdateien einer Klasse: Ergebnisse, Reliabilität sowie Leichtigkeit und Trennschärfe jeder Frage</translation>
    </message>
    <message>
        <source>Result &amp;files:</source>
        <translation>Ergebnis&amp;dateien:</translation>
    </message>
    <message>
        <source>Result files</source>
        <translation>Ergebnisdateien</translation>
    </message>
    <message>
        <source>&amp;Add files...</source>
        <translation>Dateien &amp;hinzufügen...</translation>
    </message>
    <message>
        <source>Add the result files your learners sent</source>
        <translation>Die Ergebnisdateien hinzufügen, die Ihre Lernenden geschickt haben</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>First test of each learner</source>
        <translation>Erster Test jedes Lernenden</translation>
    </message>
    <message>
        <source>Best test of each learner</source>
        <translation>Bester Test jedes Lernenden</translation>
    </message>
    <message>
        <source>Last test of each learner</source>
        <translation>Letzter Test jedes Lernenden</translation>
    </message>
    <message>
        <source>Test counted for each learner</source>
        <translation>Gezählter Test jedes Lernenden</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>Kennzahlen</translation>
    </message>
    <message>
        <source>&amp;Save report...</source>
        <translation>Bericht &amp;speichern...</translation>
    </message>
    <message>
        <source>Save the report as PDF, as a web page or as JSON</source>
        <translation>Den Bericht als PDF, als Webseite oder als JSON speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>Add result files</source>
        <translation>Ergebnisdateien hinzufügen</translation>
    </message>
    <message>
        <source>Result files (*.json)</source>
        <translation>Ergebnisdateien (*.json)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>Webseite (*.html)</translation>
    </message>
    <message>
        <source>Figures for scripts (*.json)</source>
        <translation>Kennzahlen für Skripte (*.json)</translation>
    </message>
    <message>
        <source>Save class report</source>
        <translation>Klassenbericht speichern</translation>
    </message>
    <message>
        <source>The class report could not be saved:<byte value="xd"/>
%1</source>
        <translation>Der Klassenbericht konnte nicht gespeichert werden:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Scores (percentage right)</source>
        <translation>Ergebnisse (Prozent richtig)</translation>
    </message>
    <message>
        <source>Add the result files your learners sent: each learner exports them from the history window (&quot;Export results...&quot;) or with brimlow --history --json --pool FILE.</source>
        <translation>Fügen Sie die Ergebnisdateien hinzu, die Ihre Lernenden geschickt haben: Jeder Lernende exportiert sie im Verlaufsfenster („Ergebnisse exportieren...“) oder mit brimlow --history --json --pool DATEI.</translation>
    </message>
    <message>
        <source>The histogram cannot be shown: %1</source>
        <translation>Das Histogramm kann nicht angezeigt werden: %1</translation>
    </message>
    <message>
        <source>Co&amp;unt:</source>
        <translation>&amp;Zählen:</translation>
    </message>
</context>
</TS>
