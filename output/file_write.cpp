#include "output/file_write.h"

std::string FileNotWrittenMessage(const std::string& name, const std::string& folder) {
  return "Le fichier \"" + name + "\" n'a pas pu être écrit dans le répertoire \"" + folder +
         "\" (répertoire protégé en écriture ou disque plein ?). Le dessin continue sans lui.\r" +
         "Désolé !";
}
