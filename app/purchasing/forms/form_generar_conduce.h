// TFormGenerarConduce, "Generar Conduce": the delivery note of one work
// record. The user chooses who delivers and who receives (personnel) and
// the company the parts go to, and optionally a date range; "&Imprimir"
// (enabled once the three are chosen) previews the note of the record's
// lines within the dates. A record without lines gives "No hay datos para
// listar" and no note; after a print attempt the dialog closes.
#pragma once

#include <QDate>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/purchasing/conduce.h"
#include "common/form_base.h"
#include "platform/report/report.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace purchasing {

// The kind of note of the page shown: PantallaActual 15, 16, 18, 28, 19,
// then PantallaEquiActual 52, 57; none otherwise.
std::optional<TTipoConduce> TipoConducePantalla(int pantalla, int pantalla_equi);

class TFormGenerarConduce : public common::tFormBase {
  Q_OBJECT

 public:
  using TMostrar = std::function<void(platform::report::Report&)>;
  // maestro: the CODIGO of the record (the vehicle's for a tool allotment).
  TFormGenerarConduce(const calc::CalcContext& ctx, TTipoConduce tipo, int maestro, TMostrar mostrar,
                      QWidget* owner = nullptr);

  QPushButton* BtnImprimir() const { return imprimir_; }
  void Imprimir();

 protected:
  void FormShow() override;

 private:
  void Actualizar();

  calc::CalcContext ctx_;
  TTipoConduce tipo_;
  int maestro_;
  TMostrar mostrar_;
  QComboBox *entregado_ = nullptr, *empresa_ = nullptr, *recibido_ = nullptr;
  QLineEdit *del_ = nullptr, *al_ = nullptr;
  QToolButton *quitar_entregado_ = nullptr, *quitar_empresa_ = nullptr, *quitar_recibido_ = nullptr,
              *quitar_del_ = nullptr, *quitar_al_ = nullptr;
  QPushButton *imprimir_ = nullptr, *cancelar_ = nullptr;
};

}  // namespace purchasing
