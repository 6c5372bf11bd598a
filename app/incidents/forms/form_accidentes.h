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
#include "app/kit/forms/ventana_pagina.h"

class QLabel;
class QTableWidget;
class QTabWidget;

namespace common {
class TFormBuscarTexto;
}
namespace kit {
class TColumnasAlmacen;
struct TTitulosImportes;
}

namespace incidencias {

inline constexpr int kNumColumnasAcci = 14;
// The amounts sheet's captions, as the accident screens word them.
const kit::TTitulosImportes& TitulosImportesAccidente();
// A listed accident's cells in the grid's column order (Fecha ... Total).
std::array<QString, kNumColumnasAcci> TextosFilaAccidente(const TFilaAccidente& f);

class TFormAccidentes : public kit::TVentanaPagina<TPaginaAccidentes> {
  Q_OBJECT

 public:
  // vehiculo: the vehicle selected in the main window's vehicle list.
  TFormAccidentes(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                  QWidget* owner = nullptr);
  ~TFormAccidentes() override;

  QTabWidget* PaginasPropio() const { return propio_; }

  void Filtro();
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
  void Pintar() override;
  void MostrarActual() override;
  void AbrirEditorEn(int modo, int accidente) override;

 private:
  QTabWidget* datos_ = nullptr;
  QTabWidget* propio_ = nullptr;
  QTabWidget* contrario_ = nullptr;
  std::array<QLabel*, kImagenesAccidente> imagenes_{};
  kit::THojasLineas lineas_{};
  kit::TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
};

}  // namespace incidencias
