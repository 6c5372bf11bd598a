// TFormReindexarBd: reorders, reindexes or repairs every table of the shared
// database after a question, showing the progress; a repair is followed by
// the structure upgrade of the data folder (with a database of the server
// that folder holds no tables, and the upgrade finds nothing to do).
#pragma once

#include <QString>

#include "common/form_base.h"
#include "schema/estructura/mantenimiento_tablas.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace schema::forms {

class TFormReindexarBd : public common::tFormBase {
  Q_OBJECT

 public:
  // `carpeta`: the data folder (the program's Datos).
  explicit TFormReindexarBd(const QString& carpeta, QWidget* owner = nullptr);

  // Set the mode and its texts and show the window modally.
  int Reordenar();
  int Reindexar();
  int Reparar();
  // The same without showing it (the callers above and tests).
  void PrepararModo(estructura::TOperacionMantenimiento modo);
  // The shared database the operations work on: a database component of a
  // session (the program's DbMaestro, a folder or a database of the
  // server). Not set: the tables of the data folder.
  void PonerBaseDatos(const QString& sesion, const QString& baseDatos);
  const QString& BaseDatos() const { return base_datos_; }

  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QProgressBar* Progreso() const { return barra_; }
  QLabel* LblInfo() const { return info_; }
  bool Preguntar = true;

  // The Accept button's action.
  void BtnAceptarClick();

 protected:
  void FormShow() override;

 private:
  QString carpeta_;
  QString sesion_;
  QString base_datos_;
  estructura::TOperacionMantenimiento modo_ = estructura::TOperacionMantenimiento::Reordenar;
  QLabel* info_;
  QProgressBar* barra_;
  QPushButton* aceptar_;
  QPushButton* cancelar_;
};

}  // namespace schema::forms
