// TFormNotasControlesEqui, "Notas Controles de Equipos": the notes of every
// control of one machine, with the note text below; adding writes a note of
// the page's current control, editing and deleting work on the note's own
// control (TFormEdNotasControles on the machines' side).
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "common/form_base.h"
#include "platform/report/prepared_report.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace controles {

class TFormNotasControlesEqui : public common::tFormBase {
  Q_OBJECT

 public:
  // `tipo`: the control type a new note is for (the page's current row).
  TFormNotasControlesEqui(const calc::CalcContext& ctx, int equipo, int tipo, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  void Anadir();
  void Editar();
  void Eliminar();
  // "Imprimir": the machine's notes ("Notas Controles de Equipos").
  void Imprimir();
  std::function<void(const platform::report::PreparedReport&)> MostrarInforme;
  // Whether a note was saved or deleted while the window was open.
  bool Cambiado() const { return cambiado_; }

 protected:
  void FormShow() override;

 private:
  struct TFilaNota {
    int Codigo = 0, Tipo = 0;
    QString Texto;
  };
  void Abrir(int modo);
  void MostrarTexto();

  calc::CalcContext ctx_;
  int equipo_, tipo_;
  bool cambiado_ = false;
  std::vector<TFilaNota> filas_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPlainTextEdit* texto_ = nullptr;
};

}  // namespace controles
