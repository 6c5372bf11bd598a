// TFormVerDatosHistoManttoEqui, "Histórico de Mantenimiento": the history
// screen's current record in full, nothing editable. Page "Tareas" (date,
// hours, workshop, invoice, scanned document, tasks done and other tasks)
// with a navigator over the screen's records, which the view follows;
// "Horas Trabajo" and "Materiales" show one line at a time as a form of
// fields, each with its navigator over the record's lines; "Notas". The
// only button "&Cerrar".
#pragma once

#include <QStringList>
#include <vector>

#include "app/equipment/histo_mantto_equi_pagina.h"
#include "common/form_base.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace equipos {

// One line at a time: the fields of the current row of `Filas` (a grid
// never shown, the navigator's source) by caption.
struct TFichaLineaHistoEqui {
  QTableWidget* Filas = nullptr;
  std::vector<QLineEdit*> Campos;      // by column; null for the notes and the radio group
  QPlainTextEdit* Notas = nullptr;     // the column captioned "Notas"
  QRadioButton* Si = nullptr;          // " Descontar de Almacén " (parts)
  QRadioButton* No = nullptr;
  int ColNotas = -1, ColAlmacen = -1;
};

class TFormVerDatosHistoManttoEqui : public common::tFormBase {
  Q_OBJECT
 public:
  // `registros`: the screen's records grid, which the navigator of "Tareas"
  // moves (the screen then reads the record's lines).
  TFormVerDatosHistoManttoEqui(const TPaginaHistoManttoEqui& pagina, QTableWidget& registros,
                               QWidget* owner = nullptr);
  QTabWidget* PcMantto = nullptr;
  TFichaLineaHistoEqui Horas, Materiales;

 protected:
  void FormShow() override;

 private:
  void Pintar();

  const TPaginaHistoManttoEqui& pagina_;
  std::vector<QLineEdit*> datos_;
  QTableWidget *tareas_ = nullptr, *otras_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
};

}  // namespace equipos
