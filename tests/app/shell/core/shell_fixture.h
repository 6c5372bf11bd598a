// A fresh installation for the shell's tests: the main database with its
// first-run rows and sample data (made once per test program and copied
// for each test), a workstation's local database, and a TPrograma working
// on both as local folders. Dialogs are answered by a TRespuestasSimuladas
// and errors go to a private log.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/programa.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace app::shell::testing {

// The day the sample data is made for and the tests' clock reads.
inline QDate DiaPrueba() { return QDate(2026, 6, 15); }

class TCarpetaTemporal {
 public:
  explicit TCarpetaTemporal(const char* prefijo = "app_shell");
  ~TCarpetaTemporal();
  TCarpetaTemporal(const TCarpetaTemporal&) = delete;
  TCarpetaTemporal& operator=(const TCarpetaTemporal&) = delete;
  const std::string& Ruta() const { return ruta_; }
  std::string Ruta(const std::string& nombre) const { return ruta_ + "/" + nombre; }

 private:
  std::string ruta_;
};

// Copies of a template installation: <folder>/Datos and
// <folder>/DatosLocales. `con_muestra` false: first-run rows only.
void CopiarInstalacion(const std::string& carpeta, bool con_muestra = true);

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Rows of a main table, read through a session of its own.
  long long Filas(const std::string& tabla);
  // The error log's text.
  std::string Registro() const;

  TCarpetaTemporal carpeta_;
  std::unique_ptr<TPrograma> programa_;
  std::unique_ptr<common::TRespuestasSimuladas> respuestas_;
};

}  // namespace app::shell::testing
