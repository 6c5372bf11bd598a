// Where the list services run their statements: a session and a database by
// name, and the one place that makes a query object for one statement.
//
// A query lives for one statement and is freed afterwards, also when the
// engine raises (unique_ptr). Statement lines are given in Qt text and go
// to the engine in Windows-1252; a character the engine's text cannot hold
// is refused with std::invalid_argument before anything runs.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "engine/sql/datasets/engine_query.h"

namespace app::shell {
struct TNombresBases;
}

namespace app::lists {

struct TConexion {
  std::string Sesion;
  std::string Base;
};

// The main database ("SesionBd"/"Maestro") and the workstation's local one.
TConexion ConexionPrincipal(const shell::TNombresBases& nombres);
TConexion ConexionLocal(const shell::TNombresBases& nombres);

// A closed query on that connection holding the lines.
std::unique_ptr<engine::TEngineQuery> NuevaConsulta(const TConexion& conexion, const QStringList& lineas);

// Qt text to the engine's text, refusing what Windows-1252 cannot hold.
std::string TextoMotor(const QString& texto);

// A text constant for SQL and filter texts: in single quotes, an embedded
// quote doubled.
QString Entrecomillar(const QString& texto);

}  // namespace app::lists
