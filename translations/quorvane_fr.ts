<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Quorvane</source>
        <translation>À propos de Quorvane</translation>
    </message>
    <message>
        <source>Quorvane Version</source>
        <translation>Quorvane version</translation>
    </message>
    <message>
        <source>Copyright (C) Tarvelo</source>
        <translation>Droits d'auteur (C) Tarvelo</translation>
    </message>
    <message>
        <source>Home page: </source>
        <translation>Page d'accueil : </translation>
    </message>
    <message>
        <source>Thanks To: Lame</source>
        <translation>Remerciements : Lame</translation>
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
        <translation>Modifier la durée</translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation>Début :</translation>
    </message>
    <message>
        <source>Stop Time:</source>
        <translation>Fin :</translation>
    </message>
    <message>
        <source>Toal Selected Time:</source>
        <translation>Durée choisie :</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Click the media window to play or pause</source>
        <translation>Cliquez sur l'image pour lire ou mettre en pause</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>Garder ce choix pour toute la tâche</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Renommer automatiquement</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Écraser</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Select Directory:</source>
        <translation>Choisir un dossier :</translation>
    </message>
    <message>
        <source>Media File List:</source>
        <translation>Fichiers multimédias :</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Loading! please wait...</source>
        <translation>Chargement, veuillez patienter…</translation>
    </message>
    <message>
        <source>Search Subdirectories</source>
        <translation>Avec les sous-dossiers</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Dossier de sortie :</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format de sortie :</translation>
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
        <translation>Plus</translation>
    </message>
    <message>
        <source>&amp;Start!</source>
        <translation>&amp;Démarrer !</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Loudness:</source>
        <translation>&amp;Sonie :</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Sonie</translation>
    </message>
    <message>
        <source>As the source</source>
        <translation>Comme la source</translation>
    </message>
    <message>
        <source>Track gain tags</source>
        <translation>Gain par piste</translation>
    </message>
    <message>
        <source>Album gain tags</source>
        <translation>Gain par album</translation>
    </message>
    <message>
        <source>Normalise to</source>
        <translation>Normaliser à</translation>
    </message>
    <message>
        <source>Target loudness</source>
        <translation>Sonie cible</translation>
    </message>
</context>
<context>
    <name>Mp3OptionsDialog</name>
    <message>
        <source>MP3 Encoder Properties</source>
        <translation>Propriétés de l'encodeur MP3</translation>
    </message>
    <message>
        <source>Constant Bit Rate</source>
        <translation>Débit constant</translation>
    </message>
    <message>
        <source>KBit/s</source>
        <translation>kbit/s</translation>
    </message>
    <message>
        <source>Variable Bit Rate</source>
        <translation>Débit variable</translation>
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
        <translation>Qualité VBR</translation>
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
        <translation>Fréquence cible</translation>
    </message>
    <message>
        <source>no resample</source>
        <translation>pas de rééchantillonnage</translation>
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
        <translation>Choix du mode</translation>
    </message>
    <message>
        <source>Standard stereo</source>
        <translation>Stéréo standard</translation>
    </message>
    <message>
        <source>Joint stereo</source>
        <translation>Stéréo jointe</translation>
    </message>
    <message>
        <source>Forced mid/side stereo</source>
        <translation>Stéréo milieu/côté forcée</translation>
    </message>
    <message>
        <source>Dual channel</source>
        <translation>Double canal</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Control bits</source>
        <translation>Bits de contrôle</translation>
    </message>
    <message>
        <source>Copyright Bit</source>
        <translation>Bit de copyright</translation>
    </message>
    <message>
        <source>Original Bit</source>
        <translation>Bit d'original</translation>
    </message>
    <message>
        <source>Private Bit</source>
        <translation>Bit privé</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>Somme de contrôle (CRC)</translation>
    </message>
    <message>
        <source>Enable CRC</source>
        <translation>Activer le CRC</translation>
    </message>
    <message>
        <source>Encoding Quality:</source>
        <translation>Qualité d'encodage :</translation>
    </message>
    <message>
        <source>( High )</source>
        <translation>( Haute )</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>OggOptionsDialog</name>
    <message>
        <source>OGG Encoder Properties</source>
        <translation>Propriétés de l'encodeur OGG</translation>
    </message>
    <message>
        <source>M&amp;anaged bitrate: the main window's bitrate, kept within</source>
        <translation>Débit &amp;géré : celui de la fenêtre principale, gardé entre</translation>
    </message>
    <message>
        <source>Min Bitrate:</source>
        <translation>Débit min. :</translation>
    </message>
    <message>
        <source>Max Bitrate:</source>
        <translation>Débit max. :</translation>
    </message>
    <message>
        <source>&amp;Quality (0 smallest, 10 best):</source>
        <translation>&amp;Qualité (0 la plus petite, 10 la meilleure) :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Converting... </source>
        <translation>Conversion… </translation>
    </message>
    <message>
        <source>Converting ...</source>
        <translation>Conversion…</translation>
    </message>
    <message>
        <source>Converting File(s). Please wait...</source>
        <translation>Conversion des fichiers. Veuillez patienter…</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>View Result</source>
        <translation>Voir le résultat</translation>
    </message>
    <message>
        <source>Advanced &gt;&gt;</source>
        <translation>Avancé &gt;&gt;</translation>
    </message>
    <message>
        <source>Close after completed.</source>
        <translation>Fermer à la fin.</translation>
    </message>
    <message>
        <source>Shut down computer when done.</source>
        <translation>Éteindre l'ordinateur à la fin.</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Détails</translation>
    </message>
</context>
<context>
    <name>WmaOptionsDialog</name>
    <message>
        <source>WMA Encoder Properties</source>
        <translation>Propriétés de l'encodeur WMA</translation>
    </message>
    <message>
        <source>Select System Profile:</source>
        <translation>Choisir un profil système :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>quorvane</name>
    <message>
        <source>No application is set to open "%1".</source>
        <translation>Aucune application n'est définie pour ouvrir « %1 ».</translation>
    </message>
    <message>
        <source>These files could not be moved to the Trash and were kept:
%1</source>
        <translation>Ces fichiers n'ont pas pu être mis à la corbeille et ont été gardés :
%1</translation>
    </message>
    <message>
        <source>"%1" is not a file that can be pasted.</source>
        <translation>« %1 » n'est pas un fichier que l'on peut coller.</translation>
    </message>
    <message>
        <source>"%1" is a folder and cannot be replaced by a file.</source>
        <translation>« %1 » est un dossier et ne peut pas être remplacé par un fichier.</translation>
    </message>
    <message>
        <source>Could not move "%1" to "%2".
%3</source>
        <translation>Impossible de déplacer « %1 » vers « %2 ».
%3</translation>
    </message>
    <message>
        <source>Could not copy "%1" to "%2".
%3</source>
        <translation>Impossible de copier « %1 » vers « %2 ».
%3</translation>
    </message>
    <message>
        <source>Do you want to move "%1" to the Trash?</source>
        <translation>Voulez-vous mettre « %1 » à la corbeille ?</translation>
    </message>
    <message>
        <source>Do you want to move these %1 files to the Trash?</source>
        <translation>Voulez-vous mettre ces %1 fichiers à la corbeille ?</translation>
    </message>
    <message>
        <source>The folder "%1" already contains a file named "%2".

Replace it?</source>
        <translation>Le dossier « %1 » contient déjà un fichier nommé « %2 ».

Le remplacer ?</translation>
    </message>
    <message>
        <source>It is not a file.</source>
        <translation>Ce n'est pas un fichier.</translation>
    </message>
    <message>
        <source>The file changed while it was copied.</source>
        <translation>Le fichier a changé pendant la copie.</translation>
    </message>
    <message>
        <source>The copy is incomplete.</source>
        <translation>La copie est incomplète.</translation>
    </message>
    <message>
        <source>It was copied, but the original could not be removed: %1</source>
        <translation>Le fichier a été copié, mais l'original n'a pas pu être supprimé : %1</translation>
    </message>
    <message>
        <source>Please select file(s) before start!</source>
        <translation>Veuillez choisir des fichiers avant de démarrer !</translation>
    </message>
    <message>
        <source>The file "%1" has already existed!

Please select the settings you want.</source>
        <translation>Le fichier « %1 » existe déjà !

Veuillez choisir ce qu'il faut faire.</translation>
    </message>
</context>
<context>
    <name>quorvane::AboutDialog</name>
    <message>
        <source>%1 Version %2</source>
        <translation>%1 version %2</translation>
    </message>
</context>
<context>
    <name>quorvane::CTimeEditDlg</name>
    <message>
        <source>This file can't be previewed, so its range can't be chosen here.</source>
        <translation>Ce fichier ne peut pas être prévisualisé, sa plage ne peut donc pas être choisie ici.</translation>
    </message>
    <message>
        <source>The chosen range is empty: move the thumbs apart</source>
        <translation>La plage choisie est vide : écartez les curseurs</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>The part of the file to convert</source>
        <translation>La partie du fichier à convertir</translation>
    </message>
    <message>
        <source>Start picture</source>
        <translation>Image de début</translation>
    </message>
    <message>
        <source>Stop picture</source>
        <translation>Image de fin</translation>
    </message>
    <message>
        <source>Unknown Error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>quorvane::DesktopNotifications</name>
    <message>
        <source>Open destination</source>
        <translation>Ouvrir la destination</translation>
    </message>
</context>
<context>
    <name>quorvane::MainDialog</name>
    <message>
        <source>Select destination folder</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Original directory</source>
        <translation>Dossier d'origine</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type de fichier</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>Media File List</source>
        <translation>Fichiers multimédias</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Checked files / all files</source>
        <translation>Fichiers cochés / tous les fichiers</translation>
    </message>
    <message>
        <source>MP3 bitrate</source>
        <translation>Débit MP3</translation>
    </message>
    <message>
        <source>%1 of %2 files checked</source>
        <translation>%1 fichiers cochés sur %2</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR (variable)</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>qualité %1</translation>
    </message>
</context>
<context>
    <name>quorvane::MediaListMenu</name>
    <message>
        <source>Check All</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Tout décocher</translation>
    </message>
    <message>
        <source>&amp;Edit Time...</source>
        <translation>&amp;Modifier la durée…</translation>
    </message>
    <message>
        <source>&amp;Play	         F3</source>
        <translation>&amp;Lire	         F3</translation>
    </message>
    <message>
        <source>C&amp;ut	Control + X</source>
        <translation>Co&amp;uper	Ctrl + X</translation>
    </message>
    <message>
        <source>&amp;Copy	Control + C</source>
        <translation>&amp;Copier	Ctrl + C</translation>
    </message>
    <message>
        <source>&amp;Del	        Del</source>
        <translation>&amp;Supprimer	        Suppr</translation>
    </message>
    <message>
        <source>&amp;Paste	Control + V</source>
        <translation>C&amp;oller	Ctrl + V</translation>
    </message>
    <message>
        <source>&amp;Refresh	         F5</source>
        <translation>&amp;Actualiser	         F5</translation>
    </message>
    <message>
        <source>Browse By Explorer</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>quorvane::MediaListModel</name>
    <message>
        <source>whole file</source>
        <translation>fichier entier</translation>
    </message>
</context>
<context>
    <name>quorvane::Mp3OptionsDialog</name>
    <message>
        <source>( %1: Best )</source>
        <translation>( %1 : Meilleure )</translation>
    </message>
    <message>
        <source>( %1 : High )</source>
        <translation>( %1 : Haute )</translation>
    </message>
    <message>
        <source>( %1 : Medium )</source>
        <translation>( %1 : Moyenne )</translation>
    </message>
    <message>
        <source>( %1 : Low )</source>
        <translation>( %1 : Basse )</translation>
    </message>
    <message>
        <source>( %1 : Fast Mode )</source>
        <translation>( %1 : Rapide )</translation>
    </message>
</context>
<context>
    <name>quorvane::NumberOptionDialog</name>
    <message>
        <source>FLAC Encoder Properties</source>
        <translation>Propriétés de l'encodeur FLAC</translation>
    </message>
    <message>
        <source>&amp;Compression level (0 fastest, 8 smallest):</source>
        <translation>Niveau de &amp;compression (0 le plus rapide, 8 le plus petit) :</translation>
    </message>
    <message>
        <source>Opus Encoder Properties</source>
        <translation>Propriétés de l'encodeur Opus</translation>
    </message>
    <message>
        <source>&amp;Bitrate:</source>
        <translation>&amp;Débit :</translation>
    </message>
    <message>
        <source>M4A Encoder Properties</source>
        <translation>Propriétés de l'encodeur M4A</translation>
    </message>
</context>
<context>
    <name>quorvane::OggOptionsDialog</name>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
</context>
<context>
    <name>quorvane::ProgressDialog</name>
    <message>
        <source>Advanced &gt;&gt;</source>
        <translation>Avancé &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; Advanced</source>
        <translation>&lt;&lt; Avancé</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Progression du fichier</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Conversion…</translation>
    </message>
    <message>
        <source>Converting audio files</source>
        <translation>Conversion de fichiers audio</translation>
    </message>
    <message>
        <source>Elapsed: %1</source>
        <translation>Écoulé : %1</translation>
    </message>
    <message>
        <source>Elapsed: %1, Estimated: %2</source>
        <translation>Écoulé : %1, estimé : %2</translation>
    </message>
    <message>
        <source>InitiateSystemShutdown failed.</source>
        <translation>L'arrêt du système a échoué.</translation>
    </message>
</context>
</TS>
