<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Quorvane</source>
        <translation>Acerca de Quorvane</translation>
    </message>
    <message>
        <source>Quorvane Version</source>
        <translation>Quorvane versión</translation>
    </message>
    <message>
        <source>Copyright (C) Tarvelo</source>
        <translation>Derechos de autor (C) Tarvelo</translation>
    </message>
    <message>
        <source>Home page: </source>
        <translation>Página principal: </translation>
    </message>
    <message>
        <source>Thanks To: Lame</source>
        <translation>Agradecimientos: Lame</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>CTimeEditDlg</name>
    <message>
        <source>Edit Time</source>
        <translation>Editar tiempo</translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation>Inicio:</translation>
    </message>
    <message>
        <source>Stop Time:</source>
        <translation>Fin:</translation>
    </message>
    <message>
        <source>Toal Selected Time:</source>
        <translation>Duración elegida:</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Click the media window to play or pause</source>
        <translation>Haga clic en la imagen para reproducir o pausar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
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
        <translation>Recordar esta opción para toda la tarea</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Renombrar automáticamente</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Sobrescribir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>LogPhrases</name>
    <message>
        <source>it is a playlist, not a media file</source>
        <translation>es una lista de reproducción, no un archivo multimedia</translation>
    </message>
    <message>
        <source>there is no such audio stream</source>
        <translation>esa pista de audio no existe</translation>
    </message>
    <message>
        <source>the conversion has no source</source>
        <translation>la conversión no tiene origen</translation>
    </message>
    <message>
        <source>the source can't report its position</source>
        <translation>el origen no puede indicar su posición</translation>
    </message>
    <message>
        <source>reading the source failed: %1</source>
        <translation>falló la lectura del origen: %1</translation>
    </message>
    <message>
        <source>the conversion could not run to its end</source>
        <translation>la conversión no pudo llegar hasta el final</translation>
    </message>
    <message>
        <source>no audio could be decoded from it</source>
        <translation>no se pudo decodificar audio de él</translation>
    </message>
    <message>
        <source>no audio could be decoded from it: %1</source>
        <translation>no se pudo decodificar audio de él: %1</translation>
    </message>
    <message>
        <source>the source ended at %1 of the %2 it declares</source>
        <translation>el origen terminó en %1 de los %2 que declara</translation>
    </message>
    <message>
        <source>the decoder skipped %1 damaged block of the source (%2)</source>
        <translation>el decodificador omitió %1 bloque dañado del origen (%2)</translation>
    </message>
    <message>
        <source>the decoder skipped %1 damaged blocks of the source (%2)</source>
        <translation>el decodificador omitió %1 bloques dañados del origen (%2)</translation>
    </message>
    <message>
        <source>the source's length is unknown, so no part of it can be chosen</source>
        <translation>la duración del origen es desconocida, así que no se puede elegir una parte</translation>
    </message>
    <message>
        <source>the chosen range is empty</source>
        <translation>el intervalo elegido está vacío</translation>
    </message>
    <message>
        <source>the chosen range can't be set on the source</source>
        <translation>el intervalo elegido no se puede aplicar al origen</translation>
    </message>
    <message>
        <source>the start %1 is not before the end of the source (%2)</source>
        <translation>el inicio %1 no está antes del final del origen (%2)</translation>
    </message>
    <message>
        <source>the end %1 lies past the end of the source (%2)</source>
        <translation>el final %1 está más allá del final del origen (%2)</translation>
    </message>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>no se puede abrir: %1</translation>
    </message>
    <message>
        <source>it is not a regular file (%1)</source>
        <translation>no es un archivo normal (%1)</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>una FIFO</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>un dispositivo de caracteres</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>un dispositivo de bloques</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>una carpeta</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>un socket</translation>
    </message>
    <message>
        <source>of an unknown type</source>
        <translation>de tipo desconocido</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>ocupa más de %1 bytes</translation>
    </message>
    <message>
        <source>no task writes this output format</source>
        <translation>ninguna tarea escribe este formato de salida</translation>
    </message>
    <message>
        <source>its tags could not be read, so the output has none</source>
        <translation>no se pudieron leer sus etiquetas, así que la salida no tiene ninguna</translation>
    </message>
    <message>
        <source>writing the loudness tags into &quot;%1&quot; failed</source>
        <translation>falló la escritura de las etiquetas de sonoridad en «%1»</translation>
    </message>
    <message>
        <source>writing the tags into &quot;%1&quot; failed</source>
        <translation>falló la escritura de las etiquetas en «%1»</translation>
    </message>
    <message>
        <source>stopped before the end; the existing file was kept as it was</source>
        <translation>detenido antes del final; el archivo existente se conservó tal cual</translation>
    </message>
    <message>
        <source>WMA outputs can't be normalised</source>
        <translation>las salidas WMA no se pueden normalizar</translation>
    </message>
    <message>
        <source>gain %1 dB toward %2, held so the true peak stays at -1 dBTP</source>
        <translation>ganancia de %1 dB hacia %2, limitada para que el pico real se quede en -1 dBTP</translation>
    </message>
    <message>
        <source>normalised to %1: gain %2 dB</source>
        <translation>normalizado a %1: ganancia de %2 dB</translation>
    </message>
    <message>
        <source>not a media file FFmpeg recognises</source>
        <translation>no es un archivo multimedia que FFmpeg reconozca</translation>
    </message>
    <message>
        <source>it has no audio stream that can be decoded</source>
        <translation>no tiene ninguna pista de audio que se pueda decodificar</translation>
    </message>
    <message>
        <source>opening it failed: %1</source>
        <translation>falló la apertura: %1</translation>
    </message>
    <message>
        <source>the audio's sample rate of %1 Hz is outside %2..%3 Hz</source>
        <translation>la frecuencia de muestreo de %1 Hz está fuera de %2..%3 Hz</translation>
    </message>
    <message>
        <source>the audio declares no channels</source>
        <translation>el audio no declara ningún canal</translation>
    </message>
    <message>
        <source>the audio has %1 channels, more than the output carries (%2)</source>
        <translation>el audio tiene %1 canales, más de los que admite la salida (%2)</translation>
    </message>
    <message>
        <source>the audio has %1 channels, more than can be converted (%2)</source>
        <translation>el audio tiene %1 canales, más de los que se pueden convertir (%2)</translation>
    </message>
    <message>
        <source>the audio's %1 channels have no known places to mix them into %2 channels</source>
        <translation>los %1 canales del audio no tienen posiciones conocidas para mezclarlos en %2 canales</translation>
    </message>
    <message>
        <source>downmixed %1 to mono</source>
        <translation>%1 mezclado a mono</translation>
    </message>
    <message>
        <source>downmixed %1 to stereo</source>
        <translation>%1 mezclado a estéreo</translation>
    </message>
    <message>
        <source>downmixed %1 to %2 channels</source>
        <translation>%1 mezclado a %2 canales</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 canales</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>el archivo no existe</translation>
    </message>
    <message>
        <source>the file can't be opened</source>
        <translation>no se puede abrir el archivo</translation>
    </message>
    <message>
        <source>its audio can't be converted</source>
        <translation>su audio no se puede convertir</translation>
    </message>
    <message>
        <source>reading the file failed</source>
        <translation>falló la lectura del archivo</translation>
    </message>
    <message>
        <source>the output could not be written</source>
        <translation>no se pudo escribir la salida</translation>
    </message>
    <message>
        <source>there was not enough memory</source>
        <translation>no había memoria suficiente</translation>
    </message>
    <message>
        <source>this is not supported</source>
        <translation>no está admitido</translation>
    </message>
    <message>
        <source>it was stopped</source>
        <translation>se detuvo</translation>
    </message>
    <message>
        <source>an internal step of the conversion failed</source>
        <translation>falló un paso interno de la conversión</translation>
    </message>
    <message>
        <source>it can't be opened (%1)</source>
        <translation>no se puede abrir (%1)</translation>
    </message>
    <message>
        <source>its streams can't be read (%1)</source>
        <translation>sus pistas no se pueden leer (%1)</translation>
    </message>
    <message>
        <source>it holds no audio stream</source>
        <translation>no contiene ninguna pista de audio</translation>
    </message>
    <message>
        <source>there was not enough memory to check it</source>
        <translation>no había memoria suficiente para comprobarla</translation>
    </message>
    <message>
        <source>its audio can't be decoded (%1)</source>
        <translation>su audio no se puede decodificar (%1)</translation>
    </message>
    <message>
        <source>a frame of it does not decode (%1)</source>
        <translation>una de sus tramas no se decodifica (%1)</translation>
    </message>
    <message>
        <source>it can't be read to its end (%1)</source>
        <translation>no se puede leer hasta el final (%1)</translation>
    </message>
    <message>
        <source>its last frame does not decode (%1)</source>
        <translation>su última trama no se decodifica (%1)</translation>
    </message>
    <message>
        <source>it holds no sample</source>
        <translation>no contiene ninguna muestra</translation>
    </message>
    <message>
        <source>%1; the part written was removed, since %2</source>
        <translation>%1; la parte escrita se eliminó, ya que %2</translation>
    </message>
    <message>
        <source>no ASF writer</source>
        <translation>ningún escritor ASF</translation>
    </message>
    <message>
        <source>no ASF writer or profile manager</source>
        <translation>ningún escritor ASF ni gestor de perfiles</translation>
    </message>
    <message>
        <source>no audio stream</source>
        <translation>ninguna pista de audio</translation>
    </message>
    <message>
        <source>the profile has no audio</source>
        <translation>el perfil no tiene audio</translation>
    </message>
    <message>
        <source>the loudness meter can't read this audio</source>
        <translation>el medidor de sonoridad no puede leer este audio</translation>
    </message>
    <message>
        <source>the loudness meter can't take this audio</source>
        <translation>el medidor de sonoridad no admite este audio</translation>
    </message>
    <message>
        <source>writing the file failed: %1</source>
        <translation>falló la escritura del archivo: %1</translation>
    </message>
    <message>
        <source>the batch was cancelled</source>
        <translation>el lote se canceló</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>no se puede escribir «%1»: %2</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot; (renaming without replacing: %2; linking: %3): %4</source>
        <translation>no se puede escribir «%1» (renombrar sin reemplazar: %2; enlazar: %3): %4</translation>
    </message>
    <message>
        <source>cannot write into the folder &quot;%1&quot;: %2</source>
        <translation>no se puede escribir en la carpeta «%1»: %2</translation>
    </message>
    <message>
        <source>cannot create a file in the folder &quot;%1&quot;: %2</source>
        <translation>no se puede crear un archivo en la carpeta «%1»: %2</translation>
    </message>
    <message>
        <source>cannot finish &quot;%1&quot;: %2</source>
        <translation>no se puede terminar «%1»: %2</translation>
    </message>
    <message>
        <source>cannot save &quot;%1&quot;: %2</source>
        <translation>no se puede guardar «%1»: %2</translation>
    </message>
    <message>
        <source>Stopped at %1 of %2</source>
        <translation>Detenido en %1 de %2</translation>
    </message>
    <message>
        <source>Stopped before the end</source>
        <translation>Detenido antes del final</translation>
    </message>
    <message>
        <source>%1; the existing file was kept as it was</source>
        <translation>%1; el archivo existente se conservó tal cual</translation>
    </message>
    <message>
        <source>%1; the part converted is kept</source>
        <translation>%1; la parte convertida se conserva</translation>
    </message>
    <message>
        <source>%1; nothing was converted</source>
        <translation>%1; no se convirtió nada</translation>
    </message>
    <message>
        <source>%1 exists</source>
        <translation>%1 existe</translation>
    </message>
    <message>
        <source>%1 is a source of this batch, so it was not replaced</source>
        <translation>%1 es un origen de este lote, así que no se reemplazó</translation>
    </message>
    <message>
        <source>published without album gain: not every track of its album was converted</source>
        <translation>publicado sin ganancia de álbum: no se convirtieron todas las pistas de su álbum</translation>
    </message>
    <message>
        <source>the %1 output takes at most %2 channels, not %3</source>
        <translation>la salida %1 admite como máximo %2 canales, no %3</translation>
    </message>
    <message>
        <source>this FFmpeg has no %1 encoder</source>
        <translation>este FFmpeg no tiene codificador %1</translation>
    </message>
    <message>
        <source>the %1 container can't be made: %2</source>
        <translation>no se puede crear el contenedor %1: %2</translation>
    </message>
    <message>
        <source>the %1 output has no encoder settings</source>
        <translation>la salida %1 no tiene ajustes de codificador</translation>
    </message>
    <message>
        <source>the %1 encoder refused %2 Hz audio in the channel layout %3: %4</source>
        <translation>el codificador %1 rechazó audio de %2 Hz con la disposición de canales %3: %4</translation>
    </message>
    <message>
        <source>the %1 stream can't be described: %2</source>
        <translation>la pista %1 no se puede describir: %2</translation>
    </message>
    <message>
        <source>the audio can't be converted for the encoder: %1</source>
        <translation>el audio no se puede convertir para el codificador: %1</translation>
    </message>
    <message>
        <source>the %1 header can't be written: %2</source>
        <translation>no se puede escribir la cabecera %1: %2</translation>
    </message>
    <message>
        <source>converting the audio failed: %1</source>
        <translation>falló la conversión del audio: %1</translation>
    </message>
    <message>
        <source>the %1 encoder failed: %2</source>
        <translation>falló el codificador %1: %2</translation>
    </message>
    <message>
        <source>writing the %1 file failed: %2</source>
        <translation>falló la escritura del archivo %1: %2</translation>
    </message>
    <message>
        <source>ending the %1 file failed: %2</source>
        <translation>falló el cierre del archivo %1: %2</translation>
    </message>
    <message>
        <source>the audio is longer than a WAV file without room for 64-bit sizes can hold</source>
        <translation>el audio es más largo de lo que cabe en un archivo WAV sin espacio para tamaños de 64 bits</translation>
    </message>
    <message>
        <source>the %1 encoder takes at most %2 channels, not %3</source>
        <translation>el codificador %1 admite como máximo %2 canales, no %3</translation>
    </message>
    <message>
        <source>the output was written</source>
        <translation>la salida se escribió</translation>
    </message>
    <message>
        <source>the output file could not be made</source>
        <translation>no se pudo crear el archivo de salida</translation>
    </message>
    <message>
        <source>writing the file failed</source>
        <translation>falló la escritura del archivo</translation>
    </message>
    <message>
        <source>moving to a place in the file failed</source>
        <translation>falló el desplazamiento dentro del archivo</translation>
    </message>
    <message>
        <source>finishing the file failed</source>
        <translation>falló la finalización del archivo</translation>
    </message>
    <message>
        <source>the output format does not take this audio</source>
        <translation>el formato de salida no admite este audio</translation>
    </message>
    <message>
        <source>the encoder could not be set up</source>
        <translation>no se pudo configurar el codificador</translation>
    </message>
    <message>
        <source>there was no memory left for the encoded audio</source>
        <translation>no quedaba memoria para el audio codificado</translation>
    </message>
    <message>
        <source>encoding the audio failed</source>
        <translation>falló la codificación del audio</translation>
    </message>
    <message>
        <source>the encoder could not finish the audio</source>
        <translation>el codificador no pudo terminar el audio</translation>
    </message>
    <message>
        <source>the writer failed</source>
        <translation>falló el escritor</translation>
    </message>
    <message>
        <source>From: %1</source>
        <translation>De:   %1</translation>
    </message>
    <message>
        <source>To:   %1</source>
        <translation>A:    %1</translation>
    </message>
    <message>
        <source>Written as: %1</source>
        <translation>Escrito como: %1</translation>
    </message>
    <message>
        <source>Converting (%1/%2) ...</source>
        <translation>Convirtiendo (%1/%2) ...</translation>
    </message>
    <message>
        <source>Converting complete!</source>
        <translation>¡Conversión completada!</translation>
    </message>
    <message>
        <source>Converting failed! (Unknown reason!)</source>
        <translation>¡La conversión falló! (¡Motivo desconocido!)</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Omitido: %1</translation>
    </message>
    <message>
        <source>Left out</source>
        <translation>Dejado fuera</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Aviso: %1</translation>
    </message>
    <message>
        <source>Conversion finished: Completed:%1, Failed:%2.</source>
        <translation>Conversión finalizada: completadas: %1, fallidas: %2.</translation>
    </message>
    <message>
        <source>Stopped: %1, skipped: %2, left out: %3, with warnings: %4.</source>
        <translation>Detenidas: %1, omitidas: %2, dejadas fuera: %3, con avisos: %4.</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>Archivo %1 de %2</translation>
    </message>
    <message>
        <source>File %1 of %2, about %3 left</source>
        <translation>Archivo %1 de %2, quedan unos %3</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>línea %1: %2</translation>
    </message>
    <message>
        <source>the sheet has no TRACK</source>
        <translation>la hoja cue no tiene ningún TRACK</translation>
    </message>
    <message>
        <source>FILE names no file</source>
        <translation>FILE no nombra ningún archivo</translation>
    </message>
    <message>
        <source>TRACK comes before any FILE</source>
        <translation>TRACK aparece antes de cualquier FILE</translation>
    </message>
    <message>
        <source>TRACK needs a number from 1 to 99</source>
        <translation>TRACK necesita un número del 1 al 99</translation>
    </message>
    <message>
        <source>INDEX comes outside a TRACK</source>
        <translation>INDEX aparece fuera de un TRACK</translation>
    </message>
    <message>
        <source>INDEX needs a number from 0 to 99 and a time</source>
        <translation>INDEX necesita un número del 0 al 99 y un tiempo</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a time of minutes:seconds:frames (75 frames a second)</source>
        <translation>«%1» no es un tiempo en minutos:segundos:tramas (75 tramas por segundo)</translation>
    </message>
    <message>
        <source>INDEX %1 %2 comes before the time above it (%3)</source>
        <translation>INDEX %1 %2 es anterior al tiempo de arriba (%3)</translation>
    </message>
    <message>
        <source>TRACK %1 has no INDEX 01</source>
        <translation>TRACK %1 no tiene INDEX 01</translation>
    </message>
    <message>
        <source>it could not be read to its end</source>
        <translation>no se pudo leer hasta el final</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>es demasiado grande</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be decoded</source>
        <translation>«%1» no contiene audio que se pueda decodificar</translation>
    </message>
    <message>
        <source>the sheet has no AUDIO track</source>
        <translation>la hoja cue no tiene ninguna pista AUDIO</translation>
    </message>
    <message>
        <source>INDEX 01 %1 lies past the end of &quot;%2&quot; (%3)</source>
        <translation>INDEX 01 %1 está más allá del final de «%2» (%3)</translation>
    </message>
    <message>
        <source>the sheet is not a regular file</source>
        <translation>la hoja cue no es un archivo normal</translation>
    </message>
    <message>
        <source>the sheet cannot be read: %1</source>
        <translation>no se puede leer la hoja cue: %1</translation>
    </message>
    <message>
        <source>the sheet's text cannot be read: %1</source>
        <translation>no se puede leer el texto de la hoja cue: %1</translation>
    </message>
    <message>
        <source>the image &quot;%1&quot; is not beside the sheet</source>
        <translation>la imagen «%1» no está junto a la hoja cue</translation>
    </message>
    <message>
        <source>the encoding %1 cannot be converted</source>
        <translation>la codificación %1 no se puede convertir</translation>
    </message>
    <message>
        <source>the text is not valid %1 (%2)</source>
        <translation>el texto no es %1 válido (%2)</translation>
    </message>
    <message>
        <source>the text after its UTF-8 byte-order mark is not valid UTF-8</source>
        <translation>el texto tras su marca de orden de bytes UTF-8 no es UTF-8 válido</translation>
    </message>
    <message>
        <source>its text encoding could not be examined</source>
        <translation>no se pudo examinar su codificación de texto</translation>
    </message>
    <message>
        <source>its text encoding is not one that can be recognised</source>
        <translation>su codificación de texto no es una que se pueda reconocer</translation>
    </message>
    <message>
        <source>%1 day %2</source>
        <translation>%1 día %2</translation>
    </message>
    <message>
        <source>%1 days %2</source>
        <translation>%1 días %2</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Select Directory:</source>
        <translation>Seleccionar carpeta:</translation>
    </message>
    <message>
        <source>Media File List:</source>
        <translation>Archivos multimedia:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Loading! please wait...</source>
        <translation>Cargando, espere…</translation>
    </message>
    <message>
        <source>Search Subdirectories</source>
        <translation>Buscar en subcarpetas</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destino:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Formato:</translation>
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
        <translation>Más</translation>
    </message>
    <message>
        <source>&amp;Start!</source>
        <translation>&amp;Iniciar</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;Loudness:</source>
        <translation>&amp;Sonoridad:</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Sonoridad</translation>
    </message>
    <message>
        <source>As the source</source>
        <translation>Como la fuente</translation>
    </message>
    <message>
        <source>Track gain tags</source>
        <translation>Ganancia por pista</translation>
    </message>
    <message>
        <source>Album gain tags</source>
        <translation>Ganancia por álbum</translation>
    </message>
    <message>
        <source>Normalise to</source>
        <translation>Normalizar a</translation>
    </message>
    <message>
        <source>Target loudness</source>
        <translation>Sonoridad objetivo</translation>
    </message>
</context>
<context>
    <name>Mp3OptionsDialog</name>
    <message>
        <source>MP3 Encoder Properties</source>
        <translation>Propiedades del codificador MP3</translation>
    </message>
    <message>
        <source>Constant Bit Rate</source>
        <translation>Tasa de bits constante</translation>
    </message>
    <message>
        <source>KBit/s</source>
        <translation>kbit/s</translation>
    </message>
    <message>
        <source>Variable Bit Rate</source>
        <translation>Tasa de bits variable</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Mín.</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx.</translation>
    </message>
    <message>
        <source>VBR Quality</source>
        <translation>Calidad VBR</translation>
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
        <translation>Frecuencia de muestreo de destino</translation>
    </message>
    <message>
        <source>no resample</source>
        <translation>sin remuestreo</translation>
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
        <translation>Modo de canales</translation>
    </message>
    <message>
        <source>Standard stereo</source>
        <translation>Estéreo estándar</translation>
    </message>
    <message>
        <source>Joint stereo</source>
        <translation>Estéreo conjunto</translation>
    </message>
    <message>
        <source>Forced mid/side stereo</source>
        <translation>Estéreo medio/lateral forzado</translation>
    </message>
    <message>
        <source>Dual channel</source>
        <translation>Canal dual</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Control bits</source>
        <translation>Bits de control</translation>
    </message>
    <message>
        <source>Copyright Bit</source>
        <translation>Bit de copyright</translation>
    </message>
    <message>
        <source>Original Bit</source>
        <translation>Bit de original</translation>
    </message>
    <message>
        <source>Private Bit</source>
        <translation>Bit privado</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>Suma de control (CRC)</translation>
    </message>
    <message>
        <source>Enable CRC</source>
        <translation>Activar CRC</translation>
    </message>
    <message>
        <source>Encoding Quality:</source>
        <translation>Calidad de codificación:</translation>
    </message>
    <message>
        <source>( High )</source>
        <translation>( Alta )</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>OggOptionsDialog</name>
    <message>
        <source>OGG Encoder Properties</source>
        <translation>Propiedades del codificador OGG</translation>
    </message>
    <message>
        <source>M&amp;anaged bitrate: the main window's bitrate, kept within</source>
        <translation>Tasa de bits &amp;gestionada: la de la ventana principal, dentro de</translation>
    </message>
    <message>
        <source>Min Bitrate:</source>
        <translation>Tasa mín.:</translation>
    </message>
    <message>
        <source>Max Bitrate:</source>
        <translation>Tasa máx.:</translation>
    </message>
    <message>
        <source>&amp;Quality (0 smallest, 10 best):</source>
        <translation>&amp;Calidad (0 más pequeña, 10 mejor):</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Converting... </source>
        <translation>Convirtiendo… </translation>
    </message>
    <message>
        <source>Converting ...</source>
        <translation>Convirtiendo…</translation>
    </message>
    <message>
        <source>Converting File(s). Please wait...</source>
        <translation>Convirtiendo archivos. Espere…</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>View Result</source>
        <translation>Ver resultado</translation>
    </message>
    <message>
        <source>Advanced &gt;&gt;</source>
        <translation>Avanzado &gt;&gt;</translation>
    </message>
    <message>
        <source>Close after completed.</source>
        <translation>Cerrar al terminar.</translation>
    </message>
    <message>
        <source>Shut down computer when done.</source>
        <translation>Apagar el equipo al terminar.</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detalles</translation>
    </message>
</context>
<context>
    <name>WmaOptionsDialog</name>
    <message>
        <source>WMA Encoder Properties</source>
        <translation>Propiedades del codificador WMA</translation>
    </message>
    <message>
        <source>Select System Profile:</source>
        <translation>Seleccionar perfil del sistema:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>quorvane</name>
    <message>
        <source>No application is set to open "%1".</source>
        <translation>No hay ninguna aplicación configurada para abrir «%1».</translation>
    </message>
    <message>
        <source>These files could not be moved to the Trash and were kept:
%1</source>
        <translation>Estos archivos no se pudieron mover a la papelera y se conservaron:
%1</translation>
    </message>
    <message>
        <source>"%1" is not a file that can be pasted.</source>
        <translation>«%1» no es un archivo que se pueda pegar.</translation>
    </message>
    <message>
        <source>"%1" is a folder and cannot be replaced by a file.</source>
        <translation>«%1» es una carpeta y no se puede reemplazar por un archivo.</translation>
    </message>
    <message>
        <source>Could not move "%1" to "%2".
%3</source>
        <translation>No se pudo mover «%1» a «%2».
%3</translation>
    </message>
    <message>
        <source>Could not copy "%1" to "%2".
%3</source>
        <translation>No se pudo copiar «%1» a «%2».
%3</translation>
    </message>
    <message>
        <source>Do you want to move "%1" to the Trash?</source>
        <translation>¿Desea mover «%1» a la papelera?</translation>
    </message>
    <message>
        <source>Do you want to move these %1 files to the Trash?</source>
        <translation>¿Desea mover estos %1 archivos a la papelera?</translation>
    </message>
    <message>
        <source>The folder "%1" already contains a file named "%2".

Replace it?</source>
        <translation>La carpeta «%1» ya contiene un archivo llamado «%2».

¿Reemplazarlo?</translation>
    </message>
    <message>
        <source>It is not a file.</source>
        <translation>No es un archivo.</translation>
    </message>
    <message>
        <source>The file changed while it was copied.</source>
        <translation>El archivo cambió mientras se copiaba.</translation>
    </message>
    <message>
        <source>The copy is incomplete.</source>
        <translation>La copia está incompleta.</translation>
    </message>
    <message>
        <source>It was copied, but the original could not be removed: %1</source>
        <translation>Se copió, pero no se pudo eliminar el original: %1</translation>
    </message>
    <message>
        <source>Please select file(s) before start!</source>
        <translation>¡Seleccione archivos antes de iniciar!</translation>
    </message>
    <message>
        <source>The file "%1" has already existed!

Please select the settings you want.</source>
        <translation>¡El archivo «%1» ya existe!

Elija qué hacer.</translation>
    </message>
</context>
<context>
    <name>quorvane::AboutDialog</name>
    <message>
        <source>%1 Version %2</source>
        <translation>%1 versión %2</translation>
    </message>
</context>
<context>
    <name>quorvane::CTimeEditDlg</name>
    <message>
        <source>This file can't be previewed, so its range can't be chosen here.</source>
        <translation>Este archivo no se puede previsualizar, así que su intervalo no se puede elegir aquí.</translation>
    </message>
    <message>
        <source>The chosen range is empty: move the thumbs apart</source>
        <translation>El intervalo elegido está vacío: separe los controles</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>The part of the file to convert</source>
        <translation>La parte del archivo que se convierte</translation>
    </message>
    <message>
        <source>Start picture</source>
        <translation>Imagen inicial</translation>
    </message>
    <message>
        <source>Stop picture</source>
        <translation>Imagen final</translation>
    </message>
    <message>
        <source>Unknown Error</source>
        <translation>Error desconocido</translation>
    </message>
</context>
<context>
    <name>quorvane::DesktopNotifications</name>
    <message>
        <source>Open destination</source>
        <translation>Abrir el destino</translation>
    </message>
</context>
<context>
    <name>quorvane::MainDialog</name>
    <message>
        <source>Select destination folder</source>
        <translation>Seleccionar carpeta de destino</translation>
    </message>
    <message>
        <source>Original directory</source>
        <translation>Carpeta de origen</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Media File List</source>
        <translation>Archivos multimedia</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>Checked files / all files</source>
        <translation>Archivos marcados / todos los archivos</translation>
    </message>
    <message>
        <source>MP3 bitrate</source>
        <translation>Tasa de bits MP3</translation>
    </message>
    <message>
        <source>%1 of %2 files checked</source>
        <translation>%1 de %2 archivos marcados</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR (variable)</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>calidad %1</translation>
    </message>
</context>
<context>
    <name>quorvane::MediaListMenu</name>
    <message>
        <source>Check All</source>
        <translation>Marcar todo</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Desmarcar todo</translation>
    </message>
    <message>
        <source>&amp;Edit Time...</source>
        <translation>&amp;Editar tiempo…</translation>
    </message>
    <message>
        <source>&amp;Play	         F3</source>
        <translation>&amp;Reproducir	         F3</translation>
    </message>
    <message>
        <source>C&amp;ut	Control + X</source>
        <translation>Cor&amp;tar	Ctrl + X</translation>
    </message>
    <message>
        <source>&amp;Copy	Control + C</source>
        <translation>&amp;Copiar	Ctrl + C</translation>
    </message>
    <message>
        <source>&amp;Del	        Del</source>
        <translation>E&amp;liminar	        Supr</translation>
    </message>
    <message>
        <source>&amp;Paste	Control + V</source>
        <translation>&amp;Pegar	Ctrl + V</translation>
    </message>
    <message>
        <source>&amp;Refresh	         F5</source>
        <translation>Act&amp;ualizar	         F5</translation>
    </message>
    <message>
        <source>Browse By Explorer</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
</context>
<context>
    <name>quorvane::MediaListModel</name>
    <message>
        <source>whole file</source>
        <translation>archivo completo</translation>
    </message>
    <message>
        <source>whole track</source>
        <translation>pista completa</translation>
    </message>
</context>
<context>
    <name>quorvane::Mp3OptionsDialog</name>
    <message>
        <source>( %1: Best )</source>
        <translation>( %1: Mejor )</translation>
    </message>
    <message>
        <source>( %1 : High )</source>
        <translation>( %1 : Alta )</translation>
    </message>
    <message>
        <source>( %1 : Medium )</source>
        <translation>( %1 : Media )</translation>
    </message>
    <message>
        <source>( %1 : Low )</source>
        <translation>( %1 : Baja )</translation>
    </message>
    <message>
        <source>( %1 : Fast Mode )</source>
        <translation>( %1 : Rápido )</translation>
    </message>
</context>
<context>
    <name>quorvane::NumberOptionDialog</name>
    <message>
        <source>FLAC Encoder Properties</source>
        <translation>Propiedades del codificador FLAC</translation>
    </message>
    <message>
        <source>&amp;Compression level (0 fastest, 8 smallest):</source>
        <translation>Nivel de &amp;compresión (0 más rápido, 8 más pequeño):</translation>
    </message>
    <message>
        <source>Opus Encoder Properties</source>
        <translation>Propiedades del codificador Opus</translation>
    </message>
    <message>
        <source>&amp;Bitrate:</source>
        <translation>&amp;Tasa de bits:</translation>
    </message>
    <message>
        <source>M4A Encoder Properties</source>
        <translation>Propiedades del codificador M4A</translation>
    </message>
</context>
<context>
    <name>quorvane::OggOptionsDialog</name>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
</context>
<context>
    <name>quorvane::ProgressDialog</name>
    <message>
        <source>Advanced &gt;&gt;</source>
        <translation>Avanzado &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; Advanced</source>
        <translation>&lt;&lt; Avanzado</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Progreso del archivo</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Convirtiendo…</translation>
    </message>
    <message>
        <source>Converting audio files</source>
        <translation>Convirtiendo archivos de audio</translation>
    </message>
    <message>
        <source>Elapsed: %1</source>
        <translation>Transcurrido: %1</translation>
    </message>
    <message>
        <source>Elapsed: %1, Estimated: %2</source>
        <translation>Transcurrido: %1, estimado: %2</translation>
    </message>
    <message>
        <source>InitiateSystemShutdown failed.</source>
        <translation>No se pudo apagar el sistema.</translation>
    </message>
</context>
</TS>
