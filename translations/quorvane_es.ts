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
