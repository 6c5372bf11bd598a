// The accidents page ("Accidentes", page code 28): the accidents of the
// vehicle selected in the main window, filtered by driver, workshop and
// dates, sorted by a grid column, with the current accident's texts,
// pictures and line amounts ("Importes"), the list's count and total and
// the page's actions.
//
// The page writes what it shows into its TPageState (texts by component
// name, actions, grid hints) and keeps its settings in the section
// "AccidentesVehi" of the workstation's Config.ini. The filter dialog edits
// a copy of the filter: its Cancel changes and writes nothing. The window
// asks the page before opening the editor (rights, empty list) and
// refreshes it after.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/incidents/imagenes_accidente.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_lista_documentos.h"
#include "app/lists/estado_pagina.h"

namespace calc {
class TConsulta;
}

namespace incidencias {

inline constexpr std::uint8_t kPaginaAccidentes = 28;
inline constexpr int kPaginaImportesAcci = 7;

struct TFiltroAccidentes {
  int Conductor = 0, Taller = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Conductor > 0 || Taller > 0 || Desde.isValid() || Hasta.isValid(); }
  bool operator==(const TFiltroAccidentes&) const = default;
};

struct TFilaAccidente {
  int Codigo = 0;
  QDate Fecha, Comunicado, EntraTaller, SaleTaller;
  QString SConductor, Factura, STaller;
  int Kilometros = 0, DiasTaller = 0;
  bool ConDias = false;
  double Horas = 0, TotalMob = 0, TotalMat = 0, TotalRepExt = 0, Total = 0;
  QString DatosConductor, Descripcion, DanosPro, Anverso, Reverso;
  int CodAccidente = 0;  // in history: the accident's former code, its lines' key
  TImagenesAccidente Imagenes;
  QString MatriculaCon, MarcaCon, ModeloCon, PropietarioCon, ConductorCon, SeguroCon, PolizaCon, DatosConducCon,
      DanosAje, Observaciones;
};


// The accident's line tables and the labels of their amounts (in history:
// the history line tables).
kit::TImportesLineas ImportesLineasAccidente();
kit::TImportesLineas ImportesLineasHistoAccidente();

// The accident lists' sorting columns (the page's and the history's).
std::span<const kit::TOrdenColumna> OrdenesAccidentes();
// A row of Accidentes (HistoAccidentes) as the lists show it.
void LeerFilaAccidente(calc::TConsulta& q, TFilaAccidente& f);
// The opposing vehicle's data as its page shows them, one per line.
QString TextoVehiculoContrario(const TFilaAccidente& f);

class TPaginaAccidentes : public kit::TPaginaDocumentos<TFilaAccidente> {
 public:
  // rutaIni: the workstation's Config.ini.
  TPaginaAccidentes(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);

  // Shows the page for the vehicle: settings, order, list, hints, actions.
  void Mostrar(int vehiculo);
  // The list again (after a change), positioned on its newest accident.
  void Refrescar();
  // The current accident changed: its texts, pictures, amounts, actions.
  void MostrarDatos(int accidente);

  const TFiltroAccidentes& Filtro() const { return filtro_; }
  // The lower panel's pages: 0 own vehicle, 1 opposing vehicle; the
  // sub-page of each (kPaginaImportesAcci: the amounts).
  int PaginaDatos() const { return pagina_datos_; }
  int PaginaPropio() const { return pagina_propio_; }
  int PaginaContrario() const { return pagina_contrario_; }

  // ---- Inputs
  void ClicTitulo(const QString& columna);
  // The filter dialog was accepted with these criteria / the filter removed.
  void AplicarFiltro(const TFiltroAccidentes& filtro);
  void QuitarFiltro() { AplicarFiltro({}); }
  void CambiarPaginaDatos(int pagina);
  void CambiarPaginaPropio(int pagina);
  void CambiarPaginaContrario(int pagina);

  // The move to history needs the modify or the delete right.
  bool PuedePasarHistorico() const;
  // The current accident's scanned document or picture (0..3), when the
  // file exists; else "No encuentro el fichero".
  QString Documento() const;
  QString Imagen(int ranura) const;
  // The page's rows as a query in the grid's order (the text search).
  std::unique_ptr<calc::TConsulta> ConsultaFilas() const;

 private:
  void ActivarAcciones();

  TFiltroAccidentes filtro_;
  int pagina_datos_ = 0, pagina_propio_ = 0, pagina_contrario_ = 0;
};

// A file named by a record that the page opens: the path when the file
// exists, else empty after "No encuentro el fichero".
QString FicheroExistente(const QString& ruta);

}  // namespace incidencias
