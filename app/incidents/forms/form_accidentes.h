// TFormAccidentes, "Accidentes": the accidents page of the main window
// (page code 28), bound to its page controller: the vehicle's accidents,
// the current accident's own and opposing vehicle's data, pictures, lines
// and amounts, and the add, edit, delete, filter, move to history and
// document actions. The editor and the dialogs open modally from here.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/incidents/pagina_accidentes.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;
class QTabWidget;

namespace common {
class TFormBuscarTexto;
}
namespace kit {
class TColumnasAlmacen;
class TFormLineas;
}

namespace incidencias {

class TFormAccidentes : public common::tFormBase {
  Q_OBJECT

 public:
  // vehiculo: the vehicle selected in the main window's vehicle list.
  TFormAccidentes(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                  QWidget* owner = nullptr);
  ~TFormAccidentes() override;

  TPaginaAccidentes& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* Grid() const { return grid_; }
  QTabWidget* PaginasPropio() const { return propio_; }

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtro();
  void EliminarFiltro();
  void PasarDatosHisto();
  void VerDocumento();
  void Imprimir();
  void Historico();
  void ConduceMateriales();
  void PasaDatosExcel();
  // "Buscar" / "Buscar Siguiente" over the page's accidents.
  void Buscar(bool repetir);
  void BuscarPrimero() { Buscar(false); }
  void BuscarSiguiente() { Buscar(true); }
  void OcultarColumnas();
  // Opens the current accident's picture 0..3 with its program.
  void AmpliarImagen(int ranura);
  // "Ampliar imágenes": the four pictures as a drop-down.
  void MenuImagenes();
  kit::TColumnasAlmacen& Columnas() { return *columnas_; }

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pintar();
  void MostrarActual();
  int Fila() const;
  void AbrirEditor(int modo);

  calc::CalcContext ctx_;
  QString ini_;
  std::function<int()> vehiculo_;
  app::lists::TPageState estado_{"FormAccidentes"};
  std::unique_ptr<TPaginaAccidentes> pagina_;
  QTableWidget* grid_ = nullptr;
  QTabWidget* datos_ = nullptr;
  QTabWidget* propio_ = nullptr;
  QTabWidget* contrario_ = nullptr;
  std::array<QLabel*, kImagenesAccidente> imagenes_{};
  std::array<kit::TFormLineas*, 3> lineas_{};
  kit::TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
};

}  // namespace incidencias
