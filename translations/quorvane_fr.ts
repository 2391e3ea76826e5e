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
    <name>LogPhrases</name>
    <message>
        <source>it is a playlist, not a media file</source>
        <translation>c’est une liste de lecture, pas un fichier multimédia</translation>
    </message>
    <message>
        <source>there is no such audio stream</source>
        <translation>cette piste audio n’existe pas</translation>
    </message>
    <message>
        <source>the conversion has no source</source>
        <translation>la conversion n’a pas de source</translation>
    </message>
    <message>
        <source>the source can't report its position</source>
        <translation>la source ne peut pas indiquer sa position</translation>
    </message>
    <message>
        <source>reading the source failed: %1</source>
        <translation>la lecture de la source a échoué : %1</translation>
    </message>
    <message>
        <source>the conversion could not run to its end</source>
        <translation>la conversion n’a pas pu aller jusqu’au bout</translation>
    </message>
    <message>
        <source>no audio could be decoded from it</source>
        <translation>aucun son n’a pu en être décodé</translation>
    </message>
    <message>
        <source>no audio could be decoded from it: %1</source>
        <translation>aucun son n’a pu en être décodé : %1</translation>
    </message>
    <message>
        <source>the source ended at %1 of the %2 it declares</source>
        <translation>la source s’est arrêtée à %1 sur les %2 qu’elle annonce</translation>
    </message>
    <message>
        <source>the decoder skipped %1 damaged block of the source (%2)</source>
        <translation>le décodeur a sauté %1 bloc endommagé de la source (%2)</translation>
    </message>
    <message>
        <source>the decoder skipped %1 damaged blocks of the source (%2)</source>
        <translation>le décodeur a sauté %1 blocs endommagés de la source (%2)</translation>
    </message>
    <message>
        <source>the source's length is unknown, so no part of it can be chosen</source>
        <translation>la durée de la source est inconnue, on ne peut donc en choisir aucune partie</translation>
    </message>
    <message>
        <source>the chosen range is empty</source>
        <translation>la plage choisie est vide</translation>
    </message>
    <message>
        <source>the chosen range can't be set on the source</source>
        <translation>la plage choisie ne peut pas être appliquée à la source</translation>
    </message>
    <message>
        <source>the start %1 is not before the end of the source (%2)</source>
        <translation>le début %1 n’est pas avant la fin de la source (%2)</translation>
    </message>
    <message>
        <source>the end %1 lies past the end of the source (%2)</source>
        <translation>la fin %1 se trouve après la fin de la source (%2)</translation>
    </message>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>impossible de l’ouvrir : %1</translation>
    </message>
    <message>
        <source>it is not a regular file (%1)</source>
        <translation>ce n’est pas un fichier ordinaire (%1)</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>une FIFO</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>un périphérique caractère</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>un périphérique bloc</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>un socket</translation>
    </message>
    <message>
        <source>of an unknown type</source>
        <translation>de type inconnu</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>il dépasse %1 octets</translation>
    </message>
    <message>
        <source>no task writes this output format</source>
        <translation>aucune tâche n’écrit ce format de sortie</translation>
    </message>
    <message>
        <source>its tags could not be read, so the output has none</source>
        <translation>ses balises n’ont pas pu être lues, la sortie n’en a donc aucune</translation>
    </message>
    <message>
        <source>writing the loudness tags into &quot;%1&quot; failed</source>
        <translation>l’écriture des balises de sonie dans « %1 » a échoué</translation>
    </message>
    <message>
        <source>writing the tags into &quot;%1&quot; failed</source>
        <translation>l’écriture des balises dans « %1 » a échoué</translation>
    </message>
    <message>
        <source>stopped before the end; the existing file was kept as it was</source>
        <translation>arrêté avant la fin ; le fichier existant a été conservé tel quel</translation>
    </message>
    <message>
        <source>WMA outputs can't be normalised</source>
        <translation>les sorties WMA ne peuvent pas être normalisées</translation>
    </message>
    <message>
        <source>gain %1 dB toward %2, held so the true peak stays at -1 dBTP</source>
        <translation>gain de %1 dB vers %2, limité pour que le pic réel reste à -1 dBTP</translation>
    </message>
    <message>
        <source>normalised to %1: gain %2 dB</source>
        <translation>normalisé à %1 : gain de %2 dB</translation>
    </message>
    <message>
        <source>not a media file FFmpeg recognises</source>
        <translation>pas un fichier multimédia que FFmpeg reconnaît</translation>
    </message>
    <message>
        <source>it has no audio stream that can be decoded</source>
        <translation>il n’a aucune piste audio décodable</translation>
    </message>
    <message>
        <source>opening it failed: %1</source>
        <translation>l’ouverture a échoué : %1</translation>
    </message>
    <message>
        <source>the audio's sample rate of %1 Hz is outside %2..%3 Hz</source>
        <translation>la fréquence d’échantillonnage de %1 Hz est hors de %2..%3 Hz</translation>
    </message>
    <message>
        <source>the audio declares no channels</source>
        <translation>le son n’annonce aucun canal</translation>
    </message>
    <message>
        <source>the audio has %1 channels, more than the output carries (%2)</source>
        <translation>le son a %1 canaux, plus que la sortie n’en porte (%2)</translation>
    </message>
    <message>
        <source>the audio has %1 channels, more than can be converted (%2)</source>
        <translation>le son a %1 canaux, plus qu’on ne peut en convertir (%2)</translation>
    </message>
    <message>
        <source>the audio's %1 channels have no known places to mix them into %2 channels</source>
        <translation>les %1 canaux du son n’ont pas de position connue pour les mixer en %2 canaux</translation>
    </message>
    <message>
        <source>downmixed %1 to mono</source>
        <translation>%1 mixé en mono</translation>
    </message>
    <message>
        <source>downmixed %1 to stereo</source>
        <translation>%1 mixé en stéréo</translation>
    </message>
    <message>
        <source>downmixed %1 to %2 channels</source>
        <translation>%1 mixé en %2 canaux</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 canaux</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n’existe pas</translation>
    </message>
    <message>
        <source>the file can't be opened</source>
        <translation>impossible d’ouvrir le fichier</translation>
    </message>
    <message>
        <source>its audio can't be converted</source>
        <translation>son audio ne peut pas être converti</translation>
    </message>
    <message>
        <source>reading the file failed</source>
        <translation>la lecture du fichier a échoué</translation>
    </message>
    <message>
        <source>the output could not be written</source>
        <translation>la sortie n’a pas pu être écrite</translation>
    </message>
    <message>
        <source>there was not enough memory</source>
        <translation>la mémoire était insuffisante</translation>
    </message>
    <message>
        <source>this is not supported</source>
        <translation>ce n’est pas pris en charge</translation>
    </message>
    <message>
        <source>it was stopped</source>
        <translation>la conversion a été arrêtée</translation>
    </message>
    <message>
        <source>an internal step of the conversion failed</source>
        <translation>une étape interne de la conversion a échoué</translation>
    </message>
    <message>
        <source>it can't be opened (%1)</source>
        <translation>impossible de l’ouvrir (%1)</translation>
    </message>
    <message>
        <source>its streams can't be read (%1)</source>
        <translation>ses pistes ne peuvent pas être lues (%1)</translation>
    </message>
    <message>
        <source>it holds no audio stream</source>
        <translation>il ne contient aucune piste audio</translation>
    </message>
    <message>
        <source>there was not enough memory to check it</source>
        <translation>la mémoire était insuffisante pour la vérifier</translation>
    </message>
    <message>
        <source>its audio can't be decoded (%1)</source>
        <translation>son audio ne peut pas être décodé (%1)</translation>
    </message>
    <message>
        <source>a frame of it does not decode (%1)</source>
        <translation>une de ses trames ne se décode pas (%1)</translation>
    </message>
    <message>
        <source>it can't be read to its end (%1)</source>
        <translation>impossible de la lire jusqu’au bout (%1)</translation>
    </message>
    <message>
        <source>its last frame does not decode (%1)</source>
        <translation>sa dernière trame ne se décode pas (%1)</translation>
    </message>
    <message>
        <source>it holds no sample</source>
        <translation>elle ne contient aucun échantillon</translation>
    </message>
    <message>
        <source>%1; the part written was removed, since %2</source>
        <translation>%1 ; la partie écrite a été supprimée, car %2</translation>
    </message>
    <message>
        <source>no ASF writer</source>
        <translation>aucun écrivain ASF</translation>
    </message>
    <message>
        <source>no ASF writer or profile manager</source>
        <translation>aucun écrivain ASF ni gestionnaire de profils</translation>
    </message>
    <message>
        <source>no audio stream</source>
        <translation>aucune piste audio</translation>
    </message>
    <message>
        <source>the profile has no audio</source>
        <translation>le profil n’a pas d’audio</translation>
    </message>
    <message>
        <source>the loudness meter can't read this audio</source>
        <translation>le sonomètre ne peut pas lire ce son</translation>
    </message>
    <message>
        <source>the loudness meter can't take this audio</source>
        <translation>le sonomètre ne peut pas prendre ce son</translation>
    </message>
    <message>
        <source>writing the file failed: %1</source>
        <translation>l’écriture du fichier a échoué : %1</translation>
    </message>
    <message>
        <source>the batch was cancelled</source>
        <translation>le lot a été annulé</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>impossible d’écrire « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot; (renaming without replacing: %2; linking: %3): %4</source>
        <translation>impossible d’écrire « %1 » (renommage sans remplacement : %2 ; lien : %3) : %4</translation>
    </message>
    <message>
        <source>cannot write into the folder &quot;%1&quot;: %2</source>
        <translation>impossible d’écrire dans le dossier « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot create a file in the folder &quot;%1&quot;: %2</source>
        <translation>impossible de créer un fichier dans le dossier « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot finish &quot;%1&quot;: %2</source>
        <translation>impossible de terminer « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot save &quot;%1&quot;: %2</source>
        <translation>impossible d’enregistrer « %1 » : %2</translation>
    </message>
    <message>
        <source>Stopped at %1 of %2</source>
        <translation>Arrêté à %1 sur %2</translation>
    </message>
    <message>
        <source>Stopped before the end</source>
        <translation>Arrêté avant la fin</translation>
    </message>
    <message>
        <source>%1; the existing file was kept as it was</source>
        <translation>%1 ; le fichier existant a été conservé tel quel</translation>
    </message>
    <message>
        <source>%1; the part converted is kept</source>
        <translation>%1 ; la partie convertie est conservée</translation>
    </message>
    <message>
        <source>%1; nothing was converted</source>
        <translation>%1 ; rien n’a été converti</translation>
    </message>
    <message>
        <source>%1 exists</source>
        <translation>%1 existe</translation>
    </message>
    <message>
        <source>%1 is a source of this batch, so it was not replaced</source>
        <translation>%1 est une source de ce lot, il n’a donc pas été remplacé</translation>
    </message>
    <message>
        <source>published without album gain: not every track of its album was converted</source>
        <translation>publié sans gain d’album : toutes les pistes de son album n’ont pas été converties</translation>
    </message>
    <message>
        <source>the %1 output takes at most %2 channels, not %3</source>
        <translation>la sortie %1 prend au plus %2 canaux, pas %3</translation>
    </message>
    <message>
        <source>this FFmpeg has no %1 encoder</source>
        <translation>ce FFmpeg n’a pas d’encodeur %1</translation>
    </message>
    <message>
        <source>the %1 container can't be made: %2</source>
        <translation>le conteneur %1 ne peut pas être créé : %2</translation>
    </message>
    <message>
        <source>the %1 output has no encoder settings</source>
        <translation>la sortie %1 n’a pas de réglages d’encodeur</translation>
    </message>
    <message>
        <source>the %1 encoder refused %2 Hz audio in the channel layout %3: %4</source>
        <translation>l’encodeur %1 a refusé un son à %2 Hz dans la disposition %3 : %4</translation>
    </message>
    <message>
        <source>the %1 stream can't be described: %2</source>
        <translation>la piste %1 ne peut pas être décrite : %2</translation>
    </message>
    <message>
        <source>the audio can't be converted for the encoder: %1</source>
        <translation>le son ne peut pas être converti pour l’encodeur : %1</translation>
    </message>
    <message>
        <source>the %1 header can't be written: %2</source>
        <translation>l’en-tête %1 ne peut pas être écrit : %2</translation>
    </message>
    <message>
        <source>converting the audio failed: %1</source>
        <translation>la conversion du son a échoué : %1</translation>
    </message>
    <message>
        <source>the %1 encoder failed: %2</source>
        <translation>l’encodeur %1 a échoué : %2</translation>
    </message>
    <message>
        <source>writing the %1 file failed: %2</source>
        <translation>l’écriture du fichier %1 a échoué : %2</translation>
    </message>
    <message>
        <source>ending the %1 file failed: %2</source>
        <translation>la fin du fichier %1 a échoué : %2</translation>
    </message>
    <message>
        <source>the audio is longer than a WAV file without room for 64-bit sizes can hold</source>
        <translation>le son est plus long qu’un fichier WAV sans place pour des tailles 64 bits ne peut en contenir</translation>
    </message>
    <message>
        <source>the %1 encoder takes at most %2 channels, not %3</source>
        <translation>l’encodeur %1 prend au plus %2 canaux, pas %3</translation>
    </message>
    <message>
        <source>the output was written</source>
        <translation>la sortie a été écrite</translation>
    </message>
    <message>
        <source>the output file could not be made</source>
        <translation>le fichier de sortie n’a pas pu être créé</translation>
    </message>
    <message>
        <source>writing the file failed</source>
        <translation>l’écriture du fichier a échoué</translation>
    </message>
    <message>
        <source>moving to a place in the file failed</source>
        <translation>le déplacement dans le fichier a échoué</translation>
    </message>
    <message>
        <source>finishing the file failed</source>
        <translation>la finalisation du fichier a échoué</translation>
    </message>
    <message>
        <source>the output format does not take this audio</source>
        <translation>le format de sortie n’accepte pas ce son</translation>
    </message>
    <message>
        <source>the encoder could not be set up</source>
        <translation>l’encodeur n’a pas pu être configuré</translation>
    </message>
    <message>
        <source>there was no memory left for the encoded audio</source>
        <translation>il ne restait plus de mémoire pour le son encodé</translation>
    </message>
    <message>
        <source>encoding the audio failed</source>
        <translation>l’encodage du son a échoué</translation>
    </message>
    <message>
        <source>the encoder could not finish the audio</source>
        <translation>l’encodeur n’a pas pu terminer le son</translation>
    </message>
    <message>
        <source>the writer failed</source>
        <translation>l’écrivain a échoué</translation>
    </message>
    <message>
        <source>From: %1</source>
        <translation>De :  %1</translation>
    </message>
    <message>
        <source>To:   %1</source>
        <translation>À :   %1</translation>
    </message>
    <message>
        <source>Written as: %1</source>
        <translation>Écrit sous : %1</translation>
    </message>
    <message>
        <source>Converting (%1/%2) ...</source>
        <translation>Conversion (%1/%2) ...</translation>
    </message>
    <message>
        <source>Converting complete!</source>
        <translation>Conversion terminée !</translation>
    </message>
    <message>
        <source>Converting failed! (Unknown reason!)</source>
        <translation>La conversion a échoué ! (Raison inconnue !)</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Ignoré : %1</translation>
    </message>
    <message>
        <source>Left out</source>
        <translation>Laissé de côté</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Avertissement : %1</translation>
    </message>
    <message>
        <source>Conversion finished: Completed:%1, Failed:%2.</source>
        <translation>Conversion terminée : réussies : %1, échouées : %2.</translation>
    </message>
    <message>
        <source>Stopped: %1, skipped: %2, left out: %3, with warnings: %4.</source>
        <translation>Arrêtées : %1, ignorées : %2, laissées de côté : %3, avec avertissements : %4.</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>Fichier %1 sur %2</translation>
    </message>
    <message>
        <source>File %1 of %2, about %3 left</source>
        <translation>Fichier %1 sur %2, il reste environ %3</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>ligne %1 : %2</translation>
    </message>
    <message>
        <source>the sheet has no TRACK</source>
        <translation>la feuille cue n’a aucun TRACK</translation>
    </message>
    <message>
        <source>FILE names no file</source>
        <translation>FILE ne nomme aucun fichier</translation>
    </message>
    <message>
        <source>TRACK comes before any FILE</source>
        <translation>TRACK vient avant tout FILE</translation>
    </message>
    <message>
        <source>TRACK needs a number from 1 to 99</source>
        <translation>TRACK demande un numéro de 1 à 99</translation>
    </message>
    <message>
        <source>INDEX comes outside a TRACK</source>
        <translation>INDEX se trouve hors d’un TRACK</translation>
    </message>
    <message>
        <source>INDEX needs a number from 0 to 99 and a time</source>
        <translation>INDEX demande un numéro de 0 à 99 et un temps</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a time of minutes:seconds:frames (75 frames a second)</source>
        <translation>« %1 » n’est pas un temps en minutes:secondes:trames (75 trames par seconde)</translation>
    </message>
    <message>
        <source>INDEX %1 %2 comes before the time above it (%3)</source>
        <translation>INDEX %1 %2 vient avant le temps au-dessus (%3)</translation>
    </message>
    <message>
        <source>TRACK %1 has no INDEX 01</source>
        <translation>TRACK %1 n’a pas d’INDEX 01</translation>
    </message>
    <message>
        <source>it could not be read to its end</source>
        <translation>elle n’a pas pu être lue jusqu’au bout</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>elle est trop grande</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be decoded</source>
        <translation>« %1 » ne contient aucun son décodable</translation>
    </message>
    <message>
        <source>the sheet has no AUDIO track</source>
        <translation>la feuille cue n’a aucune piste AUDIO</translation>
    </message>
    <message>
        <source>INDEX 01 %1 lies past the end of &quot;%2&quot; (%3)</source>
        <translation>INDEX 01 %1 se trouve après la fin de « %2 » (%3)</translation>
    </message>
    <message>
        <source>the sheet is not a regular file</source>
        <translation>la feuille cue n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the sheet cannot be read: %1</source>
        <translation>la feuille cue ne peut pas être lue : %1</translation>
    </message>
    <message>
        <source>the sheet's text cannot be read: %1</source>
        <translation>le texte de la feuille cue ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>the image &quot;%1&quot; is not beside the sheet</source>
        <translation>l’image « %1 » n’est pas à côté de la feuille cue</translation>
    </message>
    <message>
        <source>the encoding %1 cannot be converted</source>
        <translation>l’encodage %1 ne peut pas être converti</translation>
    </message>
    <message>
        <source>the text is not valid %1 (%2)</source>
        <translation>le texte n’est pas du %1 valide (%2)</translation>
    </message>
    <message>
        <source>the text after its UTF-8 byte-order mark is not valid UTF-8</source>
        <translation>le texte après sa marque d’ordre des octets UTF-8 n’est pas de l’UTF-8 valide</translation>
    </message>
    <message>
        <source>its text encoding could not be examined</source>
        <translation>son encodage de texte n’a pas pu être examiné</translation>
    </message>
    <message>
        <source>its text encoding is not one that can be recognised</source>
        <translation>son encodage de texte n’est pas reconnaissable</translation>
    </message>
    <message>
        <source>%1 day %2</source>
        <translation>%1 jour %2</translation>
    </message>
    <message>
        <source>%1 days %2</source>
        <translation>%1 jours %2</translation>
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
    <message>
        <source>whole track</source>
        <translation>piste entière</translation>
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
