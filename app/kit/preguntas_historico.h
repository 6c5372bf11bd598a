// The questions and errors of a history screen's deletions: a question
// answered "Sí" / "No" (a confirmation), and the error a deletion shows
// when there is nothing to delete (its title and the "… está vacía." text
// each screen words its own way).
#pragma once

#include <QString>

namespace kit {

bool PreguntarSiNo(const QString& titulo, const QString& texto);
void AvisarHistoricoVacio(const QString& titulo, const QString& texto);

}  // namespace kit
