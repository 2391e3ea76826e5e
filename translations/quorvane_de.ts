<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Quorvane</source>
        <translation>Über Quorvane</translation>
    </message>
    <message>
        <source>Quorvane Version</source>
        <translation>Quorvane, Version</translation>
    </message>
    <message>
        <source>Copyright (C) Tarvelo</source>
        <translation>Urheberrecht (C) Tarvelo</translation>
    </message>
    <message>
        <source>Home page: </source>
        <translation>Startseite: </translation>
    </message>
    <message>
        <source>Thanks To: Lame</source>
        <translation>Dank an: Lame</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CTimeEditDlg</name>
    <message>
        <source>Edit Time</source>
        <translation>Zeit bearbeiten</translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation>Startzeit:</translation>
    </message>
    <message>
        <source>Stop Time:</source>
        <translation>Endzeit:</translation>
    </message>
    <message>
        <source>Toal Selected Time:</source>
        <translation>Gewählte Dauer:</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Click the media window to play or pause</source>
        <translation>Zum Abspielen oder Anhalten auf das Bild klicken</translation>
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
    <name>ExistingFilePrompt</name>
    <message>
        <source>Quorvane</source>
        <translation>Quorvane</translation>
    </message>
    <message>
        <source>Save this settings for the task</source>
        <translation>Diese Wahl für den ganzen Auftrag merken</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Automatisch umbenennen</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>LogPhrases</name>
    <message>
        <source>it is a playlist, not a media file</source>
        <translation>es ist eine Wiedergabeliste, keine Mediendatei</translation>
    </message>
    <message>
        <source>there is no such audio stream</source>
        <translation>diese Tonspur gibt es nicht</translation>
    </message>
    <message>
        <source>the conversion has no source</source>
        <translation>die Konvertierung hat keine Quelle</translation>
    </message>
    <message>
        <source>the source can't report its position</source>
        <translation>die Quelle kann ihre Position nicht melden</translation>
    </message>
    <message>
        <source>reading the source failed: %1</source>
        <translation>das Lesen der Quelle ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the conversion could not run to its end</source>
        <translation>die Konvertierung konnte nicht bis zum Ende laufen</translation>
    </message>
    <message>
        <source>no audio could be decoded from it</source>
        <translation>daraus ließ sich kein Ton dekodieren</translation>
    </message>
    <message>
        <source>no audio could be decoded from it: %1</source>
        <translation>daraus ließ sich kein Ton dekodieren: %1</translation>
    </message>
    <message>
        <source>the source ended at %1 of the %2 it declares</source>
        <translation>die Quelle endete bei %1 der angegebenen %2</translation>
    </message>
    <message>
        <source>the decoder skipped %1 damaged block of the source (%2)</source>
        <translation>der Decoder hat %1 beschädigten Block der Quelle übersprungen (%2)</translation>
    </message>
    <message>
        <source>the decoder skipped %1 damaged blocks of the source (%2)</source>
        <translation>der Decoder hat %1 beschädigte Blöcke der Quelle übersprungen (%2)</translation>
    </message>
    <message>
        <source>the source's length is unknown, so no part of it can be chosen</source>
        <translation>die Länge der Quelle ist unbekannt, daher kann kein Teil davon gewählt werden</translation>
    </message>
    <message>
        <source>the chosen range is empty</source>
        <translation>der gewählte Bereich ist leer</translation>
    </message>
    <message>
        <source>the chosen range can't be set on the source</source>
        <translation>der gewählte Bereich lässt sich in der Quelle nicht einstellen</translation>
    </message>
    <message>
        <source>the start %1 is not before the end of the source (%2)</source>
        <translation>der Anfang %1 liegt nicht vor dem Ende der Quelle (%2)</translation>
    </message>
    <message>
        <source>the end %1 lies past the end of the source (%2)</source>
        <translation>das Ende %1 liegt hinter dem Ende der Quelle (%2)</translation>
    </message>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>sie lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>it is not a regular file (%1)</source>
        <translation>sie ist keine normale Datei (%1)</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>eine FIFO</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>ein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>ein blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>of an unknown type</source>
        <translation>von unbekannter Art</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>sie ist größer als %1 Byte</translation>
    </message>
    <message>
        <source>no task writes this output format</source>
        <translation>dieses Ausgabeformat wird nicht geschrieben</translation>
    </message>
    <message>
        <source>its tags could not be read, so the output has none</source>
        <translation>ihre Tags ließen sich nicht lesen, daher hat die Ausgabe keine</translation>
    </message>
    <message>
        <source>writing the loudness tags into &quot;%1&quot; failed</source>
        <translation>das Schreiben der Lautheits-Tags in „%1“ ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>writing the tags into &quot;%1&quot; failed</source>
        <translation>das Schreiben der Tags in „%1“ ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>stopped before the end; the existing file was kept as it was</source>
        <translation>vor dem Ende angehalten; die vorhandene Datei blieb unverändert</translation>
    </message>
    <message>
        <source>WMA outputs can't be normalised</source>
        <translation>WMA-Ausgaben lassen sich nicht normalisieren</translation>
    </message>
    <message>
        <source>gain %1 dB toward %2, held so the true peak stays at -1 dBTP</source>
        <translation>Verstärkung %1 dB in Richtung %2, begrenzt, damit der True Peak bei -1 dBTP bleibt</translation>
    </message>
    <message>
        <source>normalised to %1: gain %2 dB</source>
        <translation>auf %1 normalisiert: Verstärkung %2 dB</translation>
    </message>
    <message>
        <source>not a media file FFmpeg recognises</source>
        <translation>keine Mediendatei, die FFmpeg erkennt</translation>
    </message>
    <message>
        <source>it has no audio stream that can be decoded</source>
        <translation>sie hat keine Tonspur, die sich dekodieren lässt</translation>
    </message>
    <message>
        <source>opening it failed: %1</source>
        <translation>das Öffnen ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the audio's sample rate of %1 Hz is outside %2..%3 Hz</source>
        <translation>die Abtastrate des Tons von %1 Hz liegt außerhalb von %2..%3 Hz</translation>
    </message>
    <message>
        <source>the audio declares no channels</source>
        <translation>der Ton gibt keine Kanäle an</translation>
    </message>
    <message>
        <source>the audio has %1 channels, more than the output carries (%2)</source>
        <translation>der Ton hat %1 Kanäle, mehr als die Ausgabe fasst (%2)</translation>
    </message>
    <message>
        <source>the audio has %1 channels, more than can be converted (%2)</source>
        <translation>der Ton hat %1 Kanäle, mehr als sich konvertieren lassen (%2)</translation>
    </message>
    <message>
        <source>the audio's %1 channels have no known places to mix them into %2 channels</source>
        <translation>für die %1 Kanäle des Tons ist nicht bekannt, wie sie auf %2 Kanäle gemischt werden</translation>
    </message>
    <message>
        <source>downmixed %1 to mono</source>
        <translation>%1 auf Mono heruntergemischt</translation>
    </message>
    <message>
        <source>downmixed %1 to stereo</source>
        <translation>%1 auf Stereo heruntergemischt</translation>
    </message>
    <message>
        <source>downmixed %1 to %2 channels</source>
        <translation>%1 auf %2 Kanäle heruntergemischt</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 Kanäle</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>the file can't be opened</source>
        <translation>die Datei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>its audio can't be converted</source>
        <translation>ihr Ton lässt sich nicht konvertieren</translation>
    </message>
    <message>
        <source>reading the file failed</source>
        <translation>das Lesen der Datei ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>the output could not be written</source>
        <translation>die Ausgabe ließ sich nicht schreiben</translation>
    </message>
    <message>
        <source>there was not enough memory</source>
        <translation>es war nicht genug Speicher frei</translation>
    </message>
    <message>
        <source>this is not supported</source>
        <translation>das wird nicht unterstützt</translation>
    </message>
    <message>
        <source>it was stopped</source>
        <translation>sie wurde angehalten</translation>
    </message>
    <message>
        <source>an internal step of the conversion failed</source>
        <translation>ein interner Schritt der Konvertierung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>it can't be opened (%1)</source>
        <translation>sie lässt sich nicht öffnen (%1)</translation>
    </message>
    <message>
        <source>its streams can't be read (%1)</source>
        <translation>ihre Spuren lassen sich nicht lesen (%1)</translation>
    </message>
    <message>
        <source>it holds no audio stream</source>
        <translation>sie enthält keine Tonspur</translation>
    </message>
    <message>
        <source>there was not enough memory to check it</source>
        <translation>es war nicht genug Speicher frei, um sie zu prüfen</translation>
    </message>
    <message>
        <source>its audio can't be decoded (%1)</source>
        <translation>ihr Ton lässt sich nicht dekodieren (%1)</translation>
    </message>
    <message>
        <source>a frame of it does not decode (%1)</source>
        <translation>ein Frame davon lässt sich nicht dekodieren (%1)</translation>
    </message>
    <message>
        <source>it can't be read to its end (%1)</source>
        <translation>sie lässt sich nicht bis zum Ende lesen (%1)</translation>
    </message>
    <message>
        <source>its last frame does not decode (%1)</source>
        <translation>ihr letzter Frame lässt sich nicht dekodieren (%1)</translation>
    </message>
    <message>
        <source>it holds no sample</source>
        <translation>sie enthält kein Sample</translation>
    </message>
    <message>
        <source>%1; the part written was removed, since %2</source>
        <translation>%1; der geschriebene Teil wurde entfernt, denn %2</translation>
    </message>
    <message>
        <source>no ASF writer</source>
        <translation>kein ASF-Schreiber</translation>
    </message>
    <message>
        <source>no ASF writer or profile manager</source>
        <translation>kein ASF-Schreiber oder Profilverwalter</translation>
    </message>
    <message>
        <source>no audio stream</source>
        <translation>keine Tonspur</translation>
    </message>
    <message>
        <source>the profile has no audio</source>
        <translation>das Profil hat keinen Ton</translation>
    </message>
    <message>
        <source>the loudness meter can't read this audio</source>
        <translation>der Lautheitsmesser kann diesen Ton nicht lesen</translation>
    </message>
    <message>
        <source>the loudness meter can't take this audio</source>
        <translation>der Lautheitsmesser kann diesen Ton nicht aufnehmen</translation>
    </message>
    <message>
        <source>writing the file failed: %1</source>
        <translation>das Schreiben der Datei ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the batch was cancelled</source>
        <translation>der Stapel wurde abgebrochen</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot; (renaming without replacing: %2; linking: %3): %4</source>
        <translation>„%1“ kann nicht geschrieben werden (Umbenennen ohne Ersetzen: %2; Verknüpfen: %3): %4</translation>
    </message>
    <message>
        <source>cannot write into the folder &quot;%1&quot;: %2</source>
        <translation>in den Ordner „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot create a file in the folder &quot;%1&quot;: %2</source>
        <translation>im Ordner „%1“ kann keine Datei angelegt werden: %2</translation>
    </message>
    <message>
        <source>cannot finish &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht abgeschlossen werden: %2</translation>
    </message>
    <message>
        <source>cannot save &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Stopped at %1 of %2</source>
        <translation>Angehalten bei %1 von %2</translation>
    </message>
    <message>
        <source>Stopped before the end</source>
        <translation>Vor dem Ende angehalten</translation>
    </message>
    <message>
        <source>%1; the existing file was kept as it was</source>
        <translation>%1; die vorhandene Datei blieb unverändert</translation>
    </message>
    <message>
        <source>%1; the part converted is kept</source>
        <translation>%1; der konvertierte Teil bleibt erhalten</translation>
    </message>
    <message>
        <source>%1; nothing was converted</source>
        <translation>%1; nichts wurde konvertiert</translation>
    </message>
    <message>
        <source>%1 exists</source>
        <translation>%1 existiert</translation>
    </message>
    <message>
        <source>%1 is a source of this batch, so it was not replaced</source>
        <translation>%1 ist eine Quelle dieses Stapels und wurde daher nicht ersetzt</translation>
    </message>
    <message>
        <source>published without album gain: not every track of its album was converted</source>
        <translation>ohne Album-Verstärkung veröffentlicht: nicht jeder Titel des Albums wurde konvertiert</translation>
    </message>
    <message>
        <source>the %1 output takes at most %2 channels, not %3</source>
        <translation>die %1-Ausgabe nimmt höchstens %2 Kanäle, nicht %3</translation>
    </message>
    <message>
        <source>this FFmpeg has no %1 encoder</source>
        <translation>dieses FFmpeg hat keinen %1-Encoder</translation>
    </message>
    <message>
        <source>the %1 container can't be made: %2</source>
        <translation>der %1-Container lässt sich nicht anlegen: %2</translation>
    </message>
    <message>
        <source>the %1 output has no encoder settings</source>
        <translation>die %1-Ausgabe hat keine Encoder-Einstellungen</translation>
    </message>
    <message>
        <source>the %1 encoder refused %2 Hz audio in the channel layout %3: %4</source>
        <translation>der %1-Encoder hat Ton mit %2 Hz in der Kanalanordnung %3 abgelehnt: %4</translation>
    </message>
    <message>
        <source>the %1 stream can't be described: %2</source>
        <translation>die %1-Spur lässt sich nicht beschreiben: %2</translation>
    </message>
    <message>
        <source>the audio can't be converted for the encoder: %1</source>
        <translation>der Ton lässt sich nicht für den Encoder konvertieren: %1</translation>
    </message>
    <message>
        <source>the %1 header can't be written: %2</source>
        <translation>der %1-Kopf lässt sich nicht schreiben: %2</translation>
    </message>
    <message>
        <source>converting the audio failed: %1</source>
        <translation>die Konvertierung des Tons ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the %1 encoder failed: %2</source>
        <translation>der %1-Encoder ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>writing the %1 file failed: %2</source>
        <translation>das Schreiben der %1-Datei ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>ending the %1 file failed: %2</source>
        <translation>das Abschließen der %1-Datei ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>the audio is longer than a WAV file without room for 64-bit sizes can hold</source>
        <translation>der Ton ist länger, als eine WAV-Datei ohne Platz für 64-Bit-Größen fassen kann</translation>
    </message>
    <message>
        <source>the %1 encoder takes at most %2 channels, not %3</source>
        <translation>der %1-Encoder nimmt höchstens %2 Kanäle, nicht %3</translation>
    </message>
    <message>
        <source>the output was written</source>
        <translation>die Ausgabe wurde geschrieben</translation>
    </message>
    <message>
        <source>the output file could not be made</source>
        <translation>die Ausgabedatei ließ sich nicht anlegen</translation>
    </message>
    <message>
        <source>writing the file failed</source>
        <translation>das Schreiben der Datei ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>moving to a place in the file failed</source>
        <translation>das Springen an eine Stelle der Datei ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>finishing the file failed</source>
        <translation>das Abschließen der Datei ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>the output format does not take this audio</source>
        <translation>das Ausgabeformat nimmt diesen Ton nicht an</translation>
    </message>
    <message>
        <source>the encoder could not be set up</source>
        <translation>der Encoder ließ sich nicht einrichten</translation>
    </message>
    <message>
        <source>there was no memory left for the encoded audio</source>
        <translation>für den kodierten Ton war kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>encoding the audio failed</source>
        <translation>das Kodieren des Tons ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>the encoder could not finish the audio</source>
        <translation>der Encoder konnte den Ton nicht abschließen</translation>
    </message>
    <message>
        <source>the writer failed</source>
        <translation>der Schreiber ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>From: %1</source>
        <translation>Von:  %1</translation>
    </message>
    <message>
        <source>To:   %1</source>
        <translation>Nach: %1</translation>
    </message>
    <message>
        <source>Written as: %1</source>
        <translation>Geschrieben als: %1</translation>
    </message>
    <message>
        <source>Converting (%1/%2) ...</source>
        <translation>Konvertiere (%1/%2) ...</translation>
    </message>
    <message>
        <source>Converting complete!</source>
        <translation>Konvertierung abgeschlossen!</translation>
    </message>
    <message>
        <source>Converting failed! (Unknown reason!)</source>
        <translation>Konvertierung fehlgeschlagen! (Grund unbekannt!)</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Übersprungen: %1</translation>
    </message>
    <message>
        <source>Left out</source>
        <translation>Ausgelassen</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>Conversion finished: Completed:%1, Failed:%2.</source>
        <translation>Konvertierung beendet: Abgeschlossen: %1, Fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>Stopped: %1, skipped: %2, left out: %3, with warnings: %4.</source>
        <translation>Angehalten: %1, übersprungen: %2, ausgelassen: %3, mit Warnungen: %4.</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>Datei %1 von %2</translation>
    </message>
    <message>
        <source>File %1 of %2, about %3 left</source>
        <translation>Datei %1 von %2, noch etwa %3</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>the sheet has no TRACK</source>
        <translation>das Cue-Sheet hat kein TRACK</translation>
    </message>
    <message>
        <source>FILE names no file</source>
        <translation>FILE nennt keine Datei</translation>
    </message>
    <message>
        <source>TRACK comes before any FILE</source>
        <translation>TRACK steht vor jedem FILE</translation>
    </message>
    <message>
        <source>TRACK needs a number from 1 to 99</source>
        <translation>TRACK braucht eine Nummer von 1 bis 99</translation>
    </message>
    <message>
        <source>INDEX comes outside a TRACK</source>
        <translation>INDEX steht außerhalb eines TRACK</translation>
    </message>
    <message>
        <source>INDEX needs a number from 0 to 99 and a time</source>
        <translation>INDEX braucht eine Nummer von 0 bis 99 und eine Zeit</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a time of minutes:seconds:frames (75 frames a second)</source>
        <translation>„%1“ ist keine Zeit aus Minuten:Sekunden:Frames (75 Frames je Sekunde)</translation>
    </message>
    <message>
        <source>INDEX %1 %2 comes before the time above it (%3)</source>
        <translation>INDEX %1 %2 liegt vor der Zeit darüber (%3)</translation>
    </message>
    <message>
        <source>TRACK %1 has no INDEX 01</source>
        <translation>TRACK %1 hat kein INDEX 01</translation>
    </message>
    <message>
        <source>it could not be read to its end</source>
        <translation>sie ließ sich nicht bis zum Ende lesen</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>sie ist zu groß</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be decoded</source>
        <translation>„%1“ enthält keinen Ton, der sich dekodieren lässt</translation>
    </message>
    <message>
        <source>the sheet has no AUDIO track</source>
        <translation>das Cue-Sheet hat keinen AUDIO-Titel</translation>
    </message>
    <message>
        <source>INDEX 01 %1 lies past the end of &quot;%2&quot; (%3)</source>
        <translation>INDEX 01 %1 liegt hinter dem Ende von „%2“ (%3)</translation>
    </message>
    <message>
        <source>the sheet is not a regular file</source>
        <translation>das Cue-Sheet ist keine normale Datei</translation>
    </message>
    <message>
        <source>the sheet cannot be read: %1</source>
        <translation>das Cue-Sheet lässt sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>the sheet's text cannot be read: %1</source>
        <translation>der Text des Cue-Sheets lässt sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>the image &quot;%1&quot; is not beside the sheet</source>
        <translation>das Abbild „%1“ liegt nicht neben dem Cue-Sheet</translation>
    </message>
    <message>
        <source>the encoding %1 cannot be converted</source>
        <translation>die Kodierung %1 lässt sich nicht umwandeln</translation>
    </message>
    <message>
        <source>the text is not valid %1 (%2)</source>
        <translation>der Text ist kein gültiges %1 (%2)</translation>
    </message>
    <message>
        <source>the text after its UTF-8 byte-order mark is not valid UTF-8</source>
        <translation>der Text nach seiner UTF-8-Bytereihenfolge-Markierung ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>its text encoding could not be examined</source>
        <translation>seine Textkodierung ließ sich nicht untersuchen</translation>
    </message>
    <message>
        <source>its text encoding is not one that can be recognised</source>
        <translation>seine Textkodierung ist keine, die sich erkennen lässt</translation>
    </message>
    <message>
        <source>%1 day %2</source>
        <translation>%1 Tag %2</translation>
    </message>
    <message>
        <source>%1 days %2</source>
        <translation>%1 Tage %2</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Select Directory:</source>
        <translation>Ordner wählen:</translation>
    </message>
    <message>
        <source>Media File List:</source>
        <translation>Mediendateien:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Loading! please wait...</source>
        <translation>Wird geladen, bitte warten …</translation>
    </message>
    <message>
        <source>Search Subdirectories</source>
        <translation>Unterordner durchsuchen</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Dateiformat:</translation>
    </message>
    <message>
        <source>32 kbps</source>
        <translation>32 kbps</translation>
    </message>
    <message>
        <source>40 kbps</source>
        <translation>40 kbps</translation>
    </message>
    <message>
        <source>48 kbps</source>
        <translation>48 kbps</translation>
    </message>
    <message>
        <source>56 kbps</source>
        <translation>56 kbps</translation>
    </message>
    <message>
        <source>64 kbps</source>
        <translation>64 kbps</translation>
    </message>
    <message>
        <source>80 kbps</source>
        <translation>80 kbps</translation>
    </message>
    <message>
        <source>96 kbps</source>
        <translation>96 kbps</translation>
    </message>
    <message>
        <source>112 kbps</source>
        <translation>112 kbps</translation>
    </message>
    <message>
        <source>128 kbps</source>
        <translation>128 kbps</translation>
    </message>
    <message>
        <source>160 kbps</source>
        <translation>160 kbps</translation>
    </message>
    <message>
        <source>192 kbps</source>
        <translation>192 kbps</translation>
    </message>
    <message>
        <source>224 kbps</source>
        <translation>224 kbps</translation>
    </message>
    <message>
        <source>256 kbps</source>
        <translation>256 kbps</translation>
    </message>
    <message>
        <source>320 kbps</source>
        <translation>320 kbps</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>&amp;Start!</source>
        <translation>&amp;Starten!</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Loudness:</source>
        <translation>&amp;Lautheit:</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Lautheit</translation>
    </message>
    <message>
        <source>As the source</source>
        <translation>Wie die Quelle</translation>
    </message>
    <message>
        <source>Track gain tags</source>
        <translation>Titelpegel-Tags</translation>
    </message>
    <message>
        <source>Album gain tags</source>
        <translation>Albumpegel-Tags</translation>
    </message>
    <message>
        <source>Normalise to</source>
        <translation>Normalisieren auf</translation>
    </message>
    <message>
        <source>Target loudness</source>
        <translation>Ziel-Lautheit</translation>
    </message>
</context>
<context>
    <name>Mp3OptionsDialog</name>
    <message>
        <source>MP3 Encoder Properties</source>
        <translation>MP3-Encoder-Einstellungen</translation>
    </message>
    <message>
        <source>Constant Bit Rate</source>
        <translation>Konstante Bitrate</translation>
    </message>
    <message>
        <source>KBit/s</source>
        <translation>kbit/s</translation>
    </message>
    <message>
        <source>Variable Bit Rate</source>
        <translation>Variable Bitrate</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>VBR Quality</source>
        <translation>VBR-Qualität</translation>
    </message>
    <message>
        <source>0 - ~1:4</source>
        <translation>0 - ~1:4</translation>
    </message>
    <message>
        <source>1 - ~1:5</source>
        <translation>1 - ~1:5</translation>
    </message>
    <message>
        <source>2 - ~1:6</source>
        <translation>2 - ~1:6</translation>
    </message>
    <message>
        <source>3 - ~1:7</source>
        <translation>3 - ~1:7</translation>
    </message>
    <message>
        <source>4 - ~1:9</source>
        <translation>4 - ~1:9</translation>
    </message>
    <message>
        <source>5 - ~1:9</source>
        <translation>5 - ~1:9</translation>
    </message>
    <message>
        <source>6 - ~1:10</source>
        <translation>6 - ~1:10</translation>
    </message>
    <message>
        <source>7 - ~1:11</source>
        <translation>7 - ~1:11</translation>
    </message>
    <message>
        <source>8 - ~1:12</source>
        <translation>8 - ~1:12</translation>
    </message>
    <message>
        <source>9 - ~1:14</source>
        <translation>9 - ~1:14</translation>
    </message>
    <message>
        <source>Target Sample Rate</source>
        <translation>Ziel-Abtastrate</translation>
    </message>
    <message>
        <source>no resample</source>
        <translation>nicht umrechnen</translation>
    </message>
    <message>
        <source>8000</source>
        <translation>8000</translation>
    </message>
    <message>
        <source>11025</source>
        <translation>11025</translation>
    </message>
    <message>
        <source>12000</source>
        <translation>12000</translation>
    </message>
    <message>
        <source>16000</source>
        <translation>16000</translation>
    </message>
    <message>
        <source>22050</source>
        <translation>22050</translation>
    </message>
    <message>
        <source>24000</source>
        <translation>24000</translation>
    </message>
    <message>
        <source>32000</source>
        <translation>32000</translation>
    </message>
    <message>
        <source>44100</source>
        <translation>44100</translation>
    </message>
    <message>
        <source>48000</source>
        <translation>48000</translation>
    </message>
    <message>
        <source>Mode Selection</source>
        <translation>Kanalmodus</translation>
    </message>
    <message>
        <source>Standard stereo</source>
        <translation>Normales Stereo</translation>
    </message>
    <message>
        <source>Joint stereo</source>
        <translation>Verbundenes Stereo (Joint)</translation>
    </message>
    <message>
        <source>Forced mid/side stereo</source>
        <translation>Erzwungenes Mitte/Seite-Stereo</translation>
    </message>
    <message>
        <source>Dual channel</source>
        <translation>Zwei Kanäle</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Control bits</source>
        <translation>Steuerbits</translation>
    </message>
    <message>
        <source>Copyright Bit</source>
        <translation>Copyright-Bit</translation>
    </message>
    <message>
        <source>Original Bit</source>
        <translation>Original-Bit</translation>
    </message>
    <message>
        <source>Private Bit</source>
        <translation>Privat-Bit</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>Prüfsumme (CRC)</translation>
    </message>
    <message>
        <source>Enable CRC</source>
        <translation>CRC einschalten</translation>
    </message>
    <message>
        <source>Encoding Quality:</source>
        <translation>Kodierqualität:</translation>
    </message>
    <message>
        <source>( High )</source>
        <translation>( Hoch )</translation>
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
    <name>OggOptionsDialog</name>
    <message>
        <source>OGG Encoder Properties</source>
        <translation>OGG-Encoder-Einstellungen</translation>
    </message>
    <message>
        <source>M&amp;anaged bitrate: the main window's bitrate, kept within</source>
        <translation>&amp;Geregelte Bitrate: die des Hauptfensters, gehalten zwischen</translation>
    </message>
    <message>
        <source>Min Bitrate:</source>
        <translation>Min. Datenrate:</translation>
    </message>
    <message>
        <source>Max Bitrate:</source>
        <translation>Max. Datenrate:</translation>
    </message>
    <message>
        <source>&amp;Quality (0 smallest, 10 best):</source>
        <translation>&amp;Qualität (0 am kleinsten, 10 am besten):</translation>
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
    <name>ProgressDialog</name>
    <message>
        <source>Converting... </source>
        <translation>Konvertiere … </translation>
    </message>
    <message>
        <source>Converting ...</source>
        <translation>Konvertiere …</translation>
    </message>
    <message>
        <source>Converting File(s). Please wait...</source>
        <translation>Dateien werden konvertiert. Bitte warten …</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>View Result</source>
        <translation>Ergebnis anzeigen</translation>
    </message>
    <message>
        <source>Advanced &gt;&gt;</source>
        <translation>Erweitert &gt;&gt;</translation>
    </message>
    <message>
        <source>Close after completed.</source>
        <translation>Nach dem Ende schließen.</translation>
    </message>
    <message>
        <source>Shut down computer when done.</source>
        <translation>Computer danach ausschalten.</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Einzelheiten</translation>
    </message>
</context>
<context>
    <name>WmaOptionsDialog</name>
    <message>
        <source>WMA Encoder Properties</source>
        <translation>WMA-Encoder-Einstellungen</translation>
    </message>
    <message>
        <source>Select System Profile:</source>
        <translation>Systemprofil wählen:</translation>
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
    <name>quorvane</name>
    <message>
        <source>No application is set to open "%1".</source>
        <translation>Kein Programm ist zum Öffnen von „%1“ eingerichtet.</translation>
    </message>
    <message>
        <source>These files could not be moved to the Trash and were kept:
%1</source>
        <translation>Diese Dateien konnten nicht in den Papierkorb verschoben werden und wurden behalten:
%1</translation>
    </message>
    <message>
        <source>"%1" is not a file that can be pasted.</source>
        <translation>„%1“ ist keine Datei, die eingefügt werden kann.</translation>
    </message>
    <message>
        <source>"%1" is a folder and cannot be replaced by a file.</source>
        <translation>„%1“ ist ein Ordner und kann nicht durch eine Datei ersetzt werden.</translation>
    </message>
    <message>
        <source>Could not move "%1" to "%2".
%3</source>
        <translation>„%1“ konnte nicht nach „%2“ verschoben werden.
%3</translation>
    </message>
    <message>
        <source>Could not copy "%1" to "%2".
%3</source>
        <translation>„%1“ konnte nicht nach „%2“ kopiert werden.
%3</translation>
    </message>
    <message>
        <source>Do you want to move "%1" to the Trash?</source>
        <translation>Soll „%1“ in den Papierkorb verschoben werden?</translation>
    </message>
    <message>
        <source>Do you want to move these %1 files to the Trash?</source>
        <translation>Sollen diese %1 Dateien in den Papierkorb verschoben werden?</translation>
    </message>
    <message>
        <source>The folder "%1" already contains a file named "%2".

Replace it?</source>
        <translation>Der Ordner „%1“ enthält bereits eine Datei namens „%2“.

Ersetzen?</translation>
    </message>
    <message>
        <source>It is not a file.</source>
        <translation>Es ist keine Datei.</translation>
    </message>
    <message>
        <source>The file changed while it was copied.</source>
        <translation>Die Datei hat sich beim Kopieren geändert.</translation>
    </message>
    <message>
        <source>The copy is incomplete.</source>
        <translation>Die Kopie ist unvollständig.</translation>
    </message>
    <message>
        <source>It was copied, but the original could not be removed: %1</source>
        <translation>Die Datei wurde kopiert, aber das Original konnte nicht entfernt werden: %1</translation>
    </message>
    <message>
        <source>Please select file(s) before start!</source>
        <translation>Bitte vor dem Start Dateien auswählen!</translation>
    </message>
    <message>
        <source>The file "%1" has already existed!

Please select the settings you want.</source>
        <translation>Die Datei „%1“ gibt es bereits!

Bitte wählen Sie, was geschehen soll.</translation>
    </message>
</context>
<context>
    <name>quorvane::AboutDialog</name>
    <message>
        <source>%1 Version %2</source>
        <translation>%1, Version %2</translation>
    </message>
</context>
<context>
    <name>quorvane::CTimeEditDlg</name>
    <message>
        <source>This file can't be previewed, so its range can't be chosen here.</source>
        <translation>Diese Datei kann nicht vorgeführt werden, daher kann ihr Bereich hier nicht gewählt werden.</translation>
    </message>
    <message>
        <source>The chosen range is empty: move the thumbs apart</source>
        <translation>Der gewählte Bereich ist leer: Regler auseinanderziehen</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>The part of the file to convert</source>
        <translation>Der zu konvertierende Teil der Datei</translation>
    </message>
    <message>
        <source>Start picture</source>
        <translation>Startbild</translation>
    </message>
    <message>
        <source>Stop picture</source>
        <translation>Endbild</translation>
    </message>
    <message>
        <source>Unknown Error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>quorvane::DesktopNotifications</name>
    <message>
        <source>Open destination</source>
        <translation>Zielordner öffnen</translation>
    </message>
</context>
<context>
    <name>quorvane::MainDialog</name>
    <message>
        <source>Select destination folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Original directory</source>
        <translation>Ursprungsordner</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Media File List</source>
        <translation>Mediendateien</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Checked files / all files</source>
        <translation>Markierte Dateien / alle Dateien</translation>
    </message>
    <message>
        <source>MP3 bitrate</source>
        <translation>MP3-Bitrate</translation>
    </message>
    <message>
        <source>%1 of %2 files checked</source>
        <translation>%1 von %2 Dateien markiert</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR (variabel)</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>Qualität %1</translation>
    </message>
</context>
<context>
    <name>quorvane::MediaListMenu</name>
    <message>
        <source>Check All</source>
        <translation>Alle markieren</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle Markierungen aufheben</translation>
    </message>
    <message>
        <source>&amp;Edit Time...</source>
        <translation>Zeit &amp;bearbeiten …</translation>
    </message>
    <message>
        <source>&amp;Play	         F3</source>
        <translation>&amp;Abspielen	         F3</translation>
    </message>
    <message>
        <source>C&amp;ut	Control + X</source>
        <translation>Aus&amp;schneiden	Strg + X</translation>
    </message>
    <message>
        <source>&amp;Copy	Control + C</source>
        <translation>&amp;Kopieren	Strg + C</translation>
    </message>
    <message>
        <source>&amp;Del	        Del</source>
        <translation>&amp;Löschen	        Entf</translation>
    </message>
    <message>
        <source>&amp;Paste	Control + V</source>
        <translation>&amp;Einfügen	Strg + V</translation>
    </message>
    <message>
        <source>&amp;Refresh	         F5</source>
        <translation>A&amp;ktualisieren	         F5</translation>
    </message>
    <message>
        <source>Browse By Explorer</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
</context>
<context>
    <name>quorvane::MediaListModel</name>
    <message>
        <source>whole file</source>
        <translation>ganze Datei</translation>
    </message>
    <message>
        <source>whole track</source>
        <translation>ganzer Titel</translation>
    </message>
</context>
<context>
    <name>quorvane::Mp3OptionsDialog</name>
    <message>
        <source>( %1: Best )</source>
        <translation>( %1: Beste )</translation>
    </message>
    <message>
        <source>( %1 : High )</source>
        <translation>( %1 : Hoch )</translation>
    </message>
    <message>
        <source>( %1 : Medium )</source>
        <translation>( %1 : Mittel )</translation>
    </message>
    <message>
        <source>( %1 : Low )</source>
        <translation>( %1 : Niedrig )</translation>
    </message>
    <message>
        <source>( %1 : Fast Mode )</source>
        <translation>( %1 : Schnell )</translation>
    </message>
</context>
<context>
    <name>quorvane::NumberOptionDialog</name>
    <message>
        <source>FLAC Encoder Properties</source>
        <translation>FLAC-Encoder-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Compression level (0 fastest, 8 smallest):</source>
        <translation>&amp;Kompressionsstufe (0 am schnellsten, 8 am kleinsten):</translation>
    </message>
    <message>
        <source>Opus Encoder Properties</source>
        <translation>Opus-Encoder-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Bitrate:</source>
        <translation>&amp;Datenrate:</translation>
    </message>
    <message>
        <source>M4A Encoder Properties</source>
        <translation>M4A-Encoder-Einstellungen</translation>
    </message>
</context>
<context>
    <name>quorvane::OggOptionsDialog</name>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
</context>
<context>
    <name>quorvane::ProgressDialog</name>
    <message>
        <source>Advanced &gt;&gt;</source>
        <translation>Erweitert &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; Advanced</source>
        <translation>&lt;&lt; Erweitert</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Dateifortschritt</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Konvertiere …</translation>
    </message>
    <message>
        <source>Converting audio files</source>
        <translation>Audiodateien werden konvertiert</translation>
    </message>
    <message>
        <source>Elapsed: %1</source>
        <translation>Vergangen: %1</translation>
    </message>
    <message>
        <source>Elapsed: %1, Estimated: %2</source>
        <translation>Vergangen: %1, geschätzt: %2</translation>
    </message>
    <message>
        <source>InitiateSystemShutdown failed.</source>
        <translation>Das Ausschalten ist fehlgeschlagen.</translation>
    </message>
</context>
</TS>
