// TFormCaducaControlesEqui, "Controles Caducados de Equipos": the machines'
// notices (page code 98 while open), coloured by their date, renewed through
// the machines' control editor on the notice's own control.
#pragma once

#include <QString>
#include <functional>

#include "app/controls/caduca_controles_equi.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace controles {

class TFormCaducaControlesEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCaducaControlesEqui(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr);
  ~TFormCaducaControlesEqui() override;

  TListaCaducaControlesEqui& Lista() { return lista_; }
  QTableWidget* Grid() const { return grid_; }
  void Renovar();
  // "Notas sobre Controles": the notes window of the notice's machine, a
  // new note for the notice's control.
  void Notas();
  void EliminarAviso();
  void Filtrar();
  void QuitarFiltro();
  // "Imprimir": the listed notices, "Controles de Equipos para Renovar".
  void Imprimir();
  // The preview (the program's preview window unless set).
  std::function<void(const platform::report::PreparedReport&)> MostrarInforme;
  // The machine of the current notice, for the equipment screen to follow.
  std::function<void(int equipo)> AlCambiarAviso;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  int FilaActual() const;

  calc::CalcContext ctx_;
  TListaCaducaControlesEqui lista_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
};

// "Criterios de filtrado" of the machines' notices: control type and machine.
class TFormFiltroCaducaControlesEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroCaducaControlesEqui(const calc::CalcContext& ctx, int tipo, int equipo, QWidget* owner = nullptr);
  int Tipo() const;
  int Equipo() const;
};

}  // namespace controles
