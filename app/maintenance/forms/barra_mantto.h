// The toolbar of the maintenance list windows (the kit's), and the preview
// of the maintenance reports.
#pragma once

#include <QString>
#include <functional>

#include "app/kit/forms/barra.h"
#include "platform/report/prepared_report.h"

namespace mantto {

using kit::CrearBarra;
using kit::EnlazarEstado;
using kit::GrupoRadios;
using kit::TBotonBarra;

// What previews a prepared report under its title (tests catch it); the
// windows use the preview window when none is given.
using TMostrarInforme = std::function<void(const platform::report::PreparedReport&, const QString&)>;
TMostrarInforme MostrarInformeMantto(TMostrarInforme mostrar);

}  // namespace mantto
