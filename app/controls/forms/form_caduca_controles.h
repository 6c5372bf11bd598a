// TFormCaducaControles, "Controles Caducados": the expiry notices of the
// controls, renewed through the control editor on the notice's vehicle
// and type, filtered by type and vehicle, sorted by a column title, and
// printed ("Listado de Controles", "Parte de Control"); opened by the main
// window's notice.
#pragma once

#include <functional>

#include "app/controls/caduca_controles.h"
#include "common/form_base.h"
#include "platform/report/prepared_report.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
}

namespace controles {

class TFormCaducaControles : public common::tFormBase {
  Q_OBJECT

 public:
  using TMostrar = std::function<void(const platform::report::PreparedReport&, const QString& titulo)>;
  // rutaIni empty: the program's Config.ini.
  TFormCaducaControles(const calc::CalcContext& ctx, QWidget* owner = nullptr, QString rutaIni = {});
  TListaCaducaControles& Lista() { return lista_; }
  QTableWidget* Grid() const { return grid_; }
  QPlainTextEdit* DbmNotas() const { return notas_; }
  void Renovar();
  void Eliminar();
  void Filtrar();
  void QuitarFiltro();
  void MenuImprimir();
  void ListadoControles();
  void ParteControl();
  void OcultarColumnas();
  // The previews (the program's preview window unless set).
  TMostrar Mostrar;
  // The current notice's vehicle, for the main window to follow.
  std::function<void(int vehiculo)> AlCambiarAviso;

 protected:
  void FormShow() override;
  void hideEvent(QHideEvent* evento) override;

 private:
  void Pintar();
  void PintarNotas();
  void SeguirAviso();
  int FilaActual() const;

  calc::CalcContext ctx_;
  TListaCaducaControles lista_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  // The page code while open (30), and the one it found.
  bool abierta_ = false;
  std::uint8_t pantalla_anterior_ = 0;
};

}  // namespace controles
